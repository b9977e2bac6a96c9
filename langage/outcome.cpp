#include "outcome.h"

#include "values.h"

#include <cstdio>
#include <unistd.h>

namespace orvo {

bool writeOutcome(const std::string& folder, const std::optional<Diagnostic>& diagnostic)
{
    const std::string final = folder + "/F_erreur.txt";
    const std::string temporary = folder + "/.F_erreur.txt." + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    std::string text;
    if (diagnostic) {
        std::string message = diagnostic->message;
        for (char& c : message)
            if (c == '\n' || c == '\r')
                c = ' ';  // the message is one line
        text = std::to_string(diagnostic->code()) + " " + std::to_string(diagnostic->line) + "\n" +
               message + "\n";
    } else {
        text = "1 0\n\n";
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !ok || std::rename(temporary.c_str(), final.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::open(const std::string& path)
{
    close();
    file_ = std::fopen(path.c_str(), "wb");
    written_ = 0;
    return file_ != nullptr;
}

void OutputFile::line(std::string_view text)
{
    written_ += static_cast<std::int64_t>(text.size()) + 1;
    if (written_ > kMaxBytes)
        throw RuntimeFault{"trop de résultats : les fichiers de l'exécution dépassent 64 Mo"};
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
    }
}

void OutputFile::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

} // namespace orvo
