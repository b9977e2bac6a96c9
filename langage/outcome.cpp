#include "outcome.h"

#include "values.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

bool isFull(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

bool isRefused(int error)
{
    return error == EACCES || error == EPERM;
}

// The error of the last call, never 0: a short write with errno untouched is still a failure.
int lastError()
{
    return errno != 0 ? errno : EIO;
}

// Every byte of text at offset, or the errno of the failure.
int writeAll(int fd, std::string_view text, off_t offset)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? lastError() : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// fsync on a file that cannot be synchronised (a pipe, a device) has nothing to lose.
int syncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL ? 0 : lastError();
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new text over the old one. The space beyond the old size is reserved before the first
// byte changes, so a full disk or a size limit stops the rewrite while the file is still whole.
ReplaceResult rewriteInPlace(const std::string& path, std::string_view text, const std::string* former)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return {lastError(), true};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int e = lastError();
        ::close(fd);
        return {e, true};
    }
    const auto size = static_cast<off_t>(text.size());
    if (size > st.st_size) {
        if (const int e = ::posix_fallocate(fd, 0, size); e != 0) {
            (void)!::ftruncate(fd, st.st_size);  // an emulated reservation may have grown it
            ::close(fd);
            return {e, true};
        }
    }
    int e = writeAll(fd, text, 0);
    if (e == 0 && ::ftruncate(fd, size) != 0)
        e = lastError();
    if (e == 0)
        e = syncFile(fd);
    if (e != 0) {
        const bool restored = former && writeAll(fd, *former, 0) == 0 &&
                              ::ftruncate(fd, static_cast<off_t>(former->size())) == 0 && syncFile(fd) == 0;
        ::close(fd);
        return {e, restored};
    }
    if (::close(fd) != 0)
        return {lastError(), false};
    return {0, true};
}

// Creates the temporary file beside the target, with the target's permissions when it exists.
int createTemporary(const std::string& temporary, const struct stat* target)
{
    const mode_t mode = target ? (target->st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (target)
                (void)::fchmod(fd, mode);  // the umask must not narrow the user's own file
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        ::unlink(temporary.c_str());  // left by an earlier process of the same number
    }
    return -1;
}

// Writes the text into the temporary file fd from its start (a reserve is larger: it is cut to the
// text), puts it on the disk and renames it over path. fd is closed in every case; the temporary
// is removed on a failure, so that its space serves what comes next.
int commitTemporary(int fd, const std::string& temporary, const std::string& path, std::string_view text)
{
    int e = writeAll(fd, text, 0);
    if (e == 0 && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
        e = lastError();
    if (e == 0)
        e = syncFile(fd);
    if (::close(fd) != 0 && e == 0)
        e = lastError();
    if (e == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        e = lastError();
    if (e != 0)
        ::unlink(temporary.c_str());
    return e;
}

} // namespace

std::string writeFailureText(int error)
{
    switch (error) {
    case ENOSPC: return "disque plein";
    case EDQUOT: return "quota du disque dépassé";
    case EFBIG: return "taille limite des fichiers atteinte";
    case EACCES:
    case EPERM: return "accès refusé";
    case EROFS: return "disque en lecture seule";
    case EISDIR: return "un dossier porte ce nom";
    case ENOENT:
    case ENOTDIR: return "dossier introuvable";
    case EIO: return "erreur d'écriture du disque";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    default: return "erreur système " + std::to_string(error);
    }
}

std::string writeFailureMessage(std::string_view what, int error)
{
    std::string s = "impossible d'écrire ";
    s += what;
    s += " : ";
    s += writeFailureText(error);
    return s;
}

// The file a name designates at the end of its symbolic links: rewriting it keeps the links.
std::string linkTarget(const std::string& path)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;  // a link to nothing: the link itself is replaced
    std::string target = real;
    std::free(real);
    return target;
}

ReplaceResult replaceFile(const std::string& name, std::string_view text, const std::string* former,
                          bool inPlaceWhenFull)
{
    const std::string path = linkTarget(name);
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const bool writable = exists && ::access(path.c_str(), W_OK) == 0;
    const std::string temporary = folderOf(path) + "/." + nameOf(path) + "." + std::to_string(::getpid());
    const auto fallBack = [&](int e) {
        return writable && (isRefused(e) || (inPlaceWhenFull && isFull(e)));
    };
    // A file of several names (hard links) is one inode: a new file renamed over one name would
    // leave the others with the former text, so it is rewritten in place, space reserved first.
    if (writable && st.st_nlink > 1)
        return rewriteInPlace(path, text, former);

    const int fd = createTemporary(temporary, exists ? &st : nullptr);
    if (fd < 0) {
        const int e = lastError();
        return fallBack(e) ? rewriteInPlace(path, text, former) : ReplaceResult{e, true};
    }
    const int e = commitTemporary(fd, temporary, path, text);
    if (e == 0)
        return {0, true};
    return fallBack(e) ? rewriteInPlace(path, text, former) : ReplaceResult{e, true};
}

OutcomeReserve::OutcomeReserve(const std::string& folder)
    : path_(folder + "/.F_erreur.txt." + std::to_string(::getpid()))
{
    fd_ = createTemporary(path_, nullptr);
    if (fd_ < 0)
        return;  // no reserve: the outcome is written the ordinary way
    if (::posix_fallocate(fd_, 0, kBytes) != 0)
        release();  // the disk is already full: nothing to keep
}

OutcomeReserve::~OutcomeReserve()
{
    release();
}

void OutcomeReserve::release()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(path_.c_str());
    fd_ = -1;
}

int OutcomeReserve::write(const std::string& final, std::string_view text)
{
    if (fd_ < 0)
        return EBADF;
    const int fd = fd_;
    fd_ = -1;
    return commitTemporary(fd, path_, final, text);
}

bool writeOutcome(const std::string& folder, const std::optional<Diagnostic>& diagnostic, int* error,
                  OutcomeReserve* reserve)
{
    const std::string final = folder + "/F_erreur.txt";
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
    // The reserve is renamed over the outcome's name; an outcome reached through links is
    // replaced at its target, which replaceFile knows how to do.
    struct stat st{};
    const bool linked = ::lstat(final.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || st.st_nlink > 1);
    if (reserve && !linked && reserve->write(final, text) == 0)
        return true;
    if (reserve)
        reserve->release();
    // The outcome has no former text worth keeping: a full disk may rewrite it in place.
    const ReplaceResult r = replaceFile(final, text, nullptr, true);
    if (r.error == 0)
        return true;
    if (::unlink(final.c_str()) != 0 && errno != ENOENT)
        (void)::truncate(final.c_str(), 0);
    if (error)
        *error = r.error;
    return false;
}

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::open(const std::string& path, std::string_view what)
{
    // A file opened again is emptied: what failed in it before no longer matters.
    if (file_)
        std::fclose(file_);
    path_ = path;
    what_ = what;
    written_ = 0;
    error_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        error_ = lastError();
    return file_ != nullptr;
}

void OutputFile::line(std::string_view text)
{
    written_ += static_cast<std::int64_t>(text.size()) + 1;
    if (written_ > kMaxBytes)
        throw RuntimeFault{"trop de résultats : les fichiers de l'exécution dépassent 64 Mo"};
    if (!file_ || error_ != 0)
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) {
        fail(lastError());
        throw RuntimeFault{failureMessage()};
    }
}

bool OutputFile::finish()
{
    if (!file_)
        return error_ == 0;
    // The buffer's last bytes are written only now: this is where a full disk is usually seen.
    errno = 0;
    if (std::fflush(file_) != 0)
        fail(lastError());
    else if (const int e = syncFile(fileno(file_)); e != 0)
        fail(e);
    errno = 0;
    if (std::fclose(file_) != 0)
        fail(lastError());
    file_ = nullptr;
    return error_ == 0;
}

void OutputFile::fail(int error)
{
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
}

void OutputFile::empty()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!path_.empty())
        (void)::truncate(path_.c_str(), 0);
}

} // namespace orvo
