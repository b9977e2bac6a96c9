#include "parser.h"

#include "lexer.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace orvo {

namespace {

struct ParseFailure {
    Diagnostic diagnostic;
};

// Decodes the UTF-8 text between the apostrophes of a string literal.
std::u32string decodeString(std::string_view lit)
{
    std::u32string out;
    const std::string_view s = lit.substr(1, lit.size() - 2);
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t n;
        if (b < 0x80) { cp = b; n = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; n = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; n = 3; }
        else { cp = b & 0x07; n = 4; }
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (cp == U'\'')
            ++i;  // doubled apostrophe
        out += cp;
    }
    return out;
}

bool isBlockCloser(const Token& t)
{
    if (t.kind == TokenKind::End)
        return true;
    if (t.kind != TokenKind::Keyword)
        return false;
    switch (t.keyword) {
    case Keyword::FIN: case Keyword::SINON: case Keyword::FINSI: case Keyword::FINTANTQUE:
    case Keyword::FINPOUR: case Keyword::FINSTRUCTURE: case Keyword::DEBUT:
    case Keyword::ACTION: case Keyword::FONCTION:
        return true;
    default:
        return false;
    }
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::string_view text) : text_(text)
    {
        for (const Token& t : tokens)
            if (t.kind != TokenKind::LineComment && t.kind != TokenKind::BlockComment)
                toks_.push_back(&t);
        if (toks_.empty() || toks_.back()->kind != TokenKind::End) {
            end_.kind = TokenKind::End;
            end_.line = toks_.empty() ? 1 : toks_.back()->endLine;
            end_.offset = text.size();
            toks_.push_back(&end_);
        }
    }

    // algorithm -> [SOIT declarations] DEBUT block FIN {module}
    std::unique_ptr<Program> algorithm()
    {
        auto p = std::make_unique<Program>();
        if (cur().is(Keyword::SOIT)) {
            p->hasSoit = true;
            p->soitLine = cur().line;
            advance();
            declarations(p->decls, Keyword::DEBUT);
        }
        p->debutLine = expect(Keyword::DEBUT).line;
        block(p->body);
        p->finLine = expect(Keyword::FIN).line;
        while (cur().kind != TokenKind::End) {
            if (cur().is(Keyword::ACTION) || cur().is(Keyword::FONCTION))
                p->modules.push_back(module());
            else if (cur().kind == TokenKind::Semicolon)
                advance();
            else
                fail("ACTION ou FONCTION attendue après la fin de l'algorithme, " + describe(cur()) +
                     " trouvé");
        }
        return p;
    }

private:
    std::vector<const Token*> toks_;
    Token end_;
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;         // nesting of blocks and expressions
    int bracketDepth_ = 0;  // inside ( ) or [ ], line ends do not end anything
    // A statement, declaration or module header ends at its line end: while one is read
    // (lineBound_), a token on a later line shows as a LineEnd, unless it is inside brackets
    // or follows a binary operator that ended the line (continued_).
    bool lineBound_ = false;
    std::size_t boundFrom_ = 0;  // the first token of the statement being read
    const char* unfinished_ = "instruction inachevée";
    bool continued_ = false;
    mutable Token lineEnd_;

    // One level of nesting: a block inside a statement, a parenthesis, a bracket, a call's
    // arguments, a unary operator, a type inside a type. What stands at a block's top does not
    // count, so kMaxNesting levels can be written, the next one is refused.
    struct Nest {
        Parser& p;
        Nest(Parser& parser, int line) : p(parser)
        {
            if (++p.depth_ > kMaxNesting) {
                --p.depth_;
                throw ParseFailure{compileError(line, "imbrication trop profonde : au plus " +
                                                          std::to_string(kMaxNesting) +
                                                          " niveaux de blocs ou de parenthèses")};
            }
        }
        explicit Nest(Parser& parser) : Nest(parser, parser.cur().line) {}
        ~Nest() { --p.depth_; }
    };
    struct InBrackets {
        Parser& p;
        explicit InBrackets(Parser& parser) : p(parser) { ++p.bracketDepth_; }
        ~InBrackets() { --p.bracketDepth_; }
    };
    // Line ends matter (a statement from here) or not (between statements, inside a block).
    struct LineBound {
        Parser& p;
        bool bound;
        std::size_t from;
        const char* unfinished;
        LineBound(Parser& parser, bool on, const char* what = nullptr)
            : p(parser), bound(parser.lineBound_), from(parser.boundFrom_), unfinished(parser.unfinished_)
        {
            p.lineBound_ = on;
            p.boundFrom_ = p.pos_;
            if (what)
                p.unfinished_ = what;
        }
        ~LineBound()
        {
            p.lineBound_ = bound;
            p.boundFrom_ = from;
            p.unfinished_ = unfinished;
        }
    };

    const Token& raw() const { return *toks_[pos_]; }
    const Token& cur() const
    {
        const Token& t = *toks_[pos_];
        if (!lineBound_ || bracketDepth_ > 0 || continued_ || pos_ <= boundFrom_ ||
            t.line <= prev().endLine)
            return t;
        lineEnd_.kind = TokenKind::LineEnd;
        lineEnd_.line = lineEnd_.endLine = prev().endLine;
        lineEnd_.offset = prev().endOffset();
        return lineEnd_;
    }
    const Token& prev() const { return *toks_[pos_ > 0 ? pos_ - 1 : 0]; }
    const Token& advance()
    {
        const Token& t = cur();
        if (t.kind != TokenKind::End && t.kind != TokenKind::LineEnd)
            ++pos_;
        continued_ = false;
        return t;
    }
    // A statement complete at its line end whose next line starts with what would have gone on
    // with it ("APPEL A" then "(x)"): the fault is the line end, on the statement's line.
    void notCutBefore(TokenKind kind) const
    {
        if (raw().kind == kind && bracketDepth_ == 0 && raw().line > prev().endLine)
            throw ParseFailure{compileError(prev().endLine, std::string(unfinished_) + " : " + quoted(raw().text) +
                                                                " attendu après " + describe(prev()) +
                                                                " sur la même ligne")};
    }

    // A binary operator: a line end right after it does not end the statement.
    void advanceOperator()
    {
        advance();
        continued_ = true;
    }
    // The next raw token is t's neighbour on its line (or inside brackets).
    bool followedOnLine(TokenKind kind) const
    {
        const Token& n = *toks_[std::min(pos_ + 1, toks_.size() - 1)];
        return n.kind == kind && (bracketDepth_ > 0 || n.line == raw().endLine);
    }

    [[noreturn]] void fail(std::string message) const
    {
        // "'l'arbre'": a word stuck to the string before it was meant inside that string.
        const Token& t = cur();
        if ((t.kind == TokenKind::Name || t.kind == TokenKind::Keyword) && pos_ > 0 &&
            prev().kind == TokenKind::String && prev().endOffset() == t.offset)
            message += " (une apostrophe dans une chaîne se double : 'l''arbre')";
        throw ParseFailure{compileError(t.line, std::move(message))};
    }

    // what: a quoted word ("FINSI") or a noun; feminine nouns take "attendue".
    [[noreturn]] void expected(std::string_view what, bool feminine = false) const
    {
        if (cur().kind == TokenKind::LineEnd)
            fail(std::string(unfinished_) + " : " + std::string(what) + (feminine ? " attendue" : " attendu") +
                 " après " + describe(prev()) + " sur la même ligne");
        fail(std::string(what) + (feminine ? " attendue, " : " attendu, ") + describe(cur()) + " trouvé");
    }

    const Token& expect(Keyword k)
    {
        if (!cur().is(k))
            expected(quoted(keywordName(k)));
        return advance();
    }

    const Token& expect(TokenKind k, std::string_view spelling)
    {
        if (cur().kind != k)
            expected(quoted(spelling));
        return advance();
    }

    const Token& expectName(std::string_view what)
    {
        const bool feminine = what == "variable";
        if (cur().kind == TokenKind::Keyword)
            fail(std::string(what) + (feminine ? " attendue" : " attendu") + ", mot réservé " +
                 describe(cur()) + " trouvé");
        if (cur().kind != TokenKind::Name)
            expected(what, feminine);
        return advance();
    }

    // Outside brackets a line end closes the expression or the list being read.
    bool sameLine() const { return bracketDepth_ > 0 || cur().line == prev().endLine; }

    // separator -> ";" | line end | before a word that closes the block
    void endOfStatement()
    {
        if (raw().kind == TokenKind::Semicolon) {
            while (raw().kind == TokenKind::Semicolon)
                advance();
            return;
        }
        if (isBlockCloser(raw()) || raw().line > prev().endLine)
            return;
        fail("fin d'instruction attendue (\";\" ou fin de ligne), " + describe(raw()) + " trouvé");
    }

    // declarations -> {declaration separator}
    void declarations(std::vector<Decl>& out, Keyword closer)
    {
        while (true) {
            while (cur().kind == TokenKind::Semicolon)
                advance();
            // "debut, fin : ENTIER": a reserved word named as a variable, told as such below.
            const bool misnamed = cur().kind == TokenKind::Keyword &&
                                  (followedOnLine(TokenKind::Colon) || followedOnLine(TokenKind::Comma));
            if ((cur().is(closer) && !misnamed) || cur().kind == TokenKind::End)
                return;
            if (closer == Keyword::DEBUT && cur().kind == TokenKind::Keyword && !cur().is(Keyword::TYPE)) {
                const TokenKind after = toks_[std::min(pos_ + 1, toks_.size() - 1)]->kind;
                if (after != TokenKind::Colon && after != TokenKind::Comma)
                    return;  // DEBUT is then reported missing
            }
            {
                LineBound bound(*this, true, "déclaration inachevée");
                out.push_back(declaration());
            }
            endOfStatement();
        }
    }

    // declaration -> TYPE name "=" type | name {"," name} ":" type
    Decl declaration()
    {
        Decl d;
        d.line = cur().line;
        if (cur().is(Keyword::TYPE) && !followedOnLine(TokenKind::Colon) && !followedOnLine(TokenKind::Comma)) {
            advance();
            d.kind = DeclKind::Type;
            const Token& n = expectName("nom de type");
            d.names.push_back({n.text, n.line});
            expect(TokenKind::Equal, "=");
            d.type = typeExpr();
            return d;
        }
        d.kind = DeclKind::Variables;
        nameList(d.names, "nom de variable");
        expect(TokenKind::Colon, ":");
        d.type = typeExpr();
        return d;
    }

    // names -> name {"," name}
    void nameList(std::vector<NameRef>& out, std::string_view what)
    {
        const Token& n = expectName(what);
        out.push_back({n.text, n.line});
        while (cur().kind == TokenKind::Comma && sameLine()) {
            advance();
            const Token& m = expectName(what);
            out.push_back({m.text, m.line});
        }
    }

    // type -> ENTIER | REEL | BOOLEEN | CAR | CHAINE | name | TABLEAU "[" bounds "]" DE type
    //       | STRUCTURE {declaration} FINSTRUCTURE | POINTEUR VERS type | PILE DE type | FILE DE type
    TypeExprPtr typeExpr()
    {
        auto t = std::make_unique<TypeExpr>();
        t->line = t->endLine = cur().line;
        const Token& tok = cur();
        if (tok.kind == TokenKind::Name) {
            t->kind = TypeExprKind::Named;
            t->name = advance().text;
            return t;
        }
        switch (tok.kind == TokenKind::Keyword ? tok.keyword : Keyword::None) {
        case Keyword::ENTIER: case Keyword::REEL: case Keyword::BOOLEEN: case Keyword::CAR:
        case Keyword::CHAINE:
            t->kind = TypeExprKind::Simple;
            t->simple = advance().keyword;
            return t;
        case Keyword::TABLEAU: {
            advance();
            t->kind = TypeExprKind::Array;
            expect(TokenKind::LBracket, "[");
            {
                InBrackets in(*this);  // up to its "]": a line end inside does not end it
                t->bounds.push_back(bound());
                while (cur().kind == TokenKind::Comma) {
                    advance();
                    t->bounds.push_back(bound());
                }
                expect(TokenKind::RBracket, "]");
            }
            expect(Keyword::DE);
            t->element = innerType();
            return t;
        }
        case Keyword::STRUCTURE: {
            advance();
            t->kind = TypeExprKind::Structure;
            LineBound fields(*this, false);
            while (true) {
                while (cur().kind == TokenKind::Semicolon)
                    advance();
                // A reserved word before ":" or "," is a field misnamed, not the structure's end.
                if ((cur().kind == TokenKind::Keyword && !followedOnLine(TokenKind::Colon) &&
                     !followedOnLine(TokenKind::Comma)) ||
                    cur().kind == TokenKind::End)
                    break;
                Decl f;
                f.line = cur().line;
                {
                    LineBound bound(*this, bracketDepth_ == 0, "déclaration inachevée");
                    nameList(f.names, "nom de champ");
                    expect(TokenKind::Colon, ":");
                    f.type = innerType();
                }
                t->fields.push_back(std::move(f));
                endOfStatement();
            }
            if (t->fields.empty())
                expected("nom de champ");  // a structure has at least one field
            t->endLine = expect(Keyword::FINSTRUCTURE).line;
            return t;
        }
        case Keyword::POINTEUR:
            advance();
            expect(Keyword::VERS);
            t->kind = TypeExprKind::Pointer;
            t->element = innerType();
            return t;
        case Keyword::PILE:
        case Keyword::FILE:
            t->kind = advance().keyword == Keyword::PILE ? TypeExprKind::Stack : TypeExprKind::Queue;
            expect(Keyword::DE);
            t->element = innerType();
            return t;
        default:
            expected("type");
        }
    }

    // A type written inside a type: one level deeper.
    TypeExprPtr innerType()
    {
        Nest nest(*this);
        return typeExpr();
    }

    // bound -> ["-"] integer ".." ["-"] integer
    Bound bound()
    {
        Bound b;
        b.low = boundValue(b.lowText);
        expect(TokenKind::DotDot, "..");
        b.high = boundValue(b.highText);
        return b;
    }

    std::int64_t boundValue(std::string& text)
    {
        bool negative = false;
        if (cur().kind == TokenKind::Minus) {
            advance();
            negative = true;
            text = "-";
        }
        if (cur().kind != TokenKind::Integer)
            expected("borne entière", true);
        const Token& t = advance();
        text += t.text;
        const std::int64_t v = integerValue(t);
        return negative ? -v : v;
    }

    std::int64_t integerValue(const Token& t) const
    {
        std::int64_t v = 0;
        const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
        if (r.ec != std::errc())
            throw ParseFailure{compileError(t.line, "nombre " + quoted(t.text) +
                                                        " trop grand pour un ENTIER")};
        return v;
    }

    // module -> (ACTION name [params] | FONCTION name [params] ":" type)
    //           [SOIT declarations] DEBUT block FIN
    Module module()
    {
        Module m;
        m.line = cur().line;
        {
            LineBound bound(*this, true, "en-tête de module inachevé");
            header(m);
            if (!m.parens)
                notCutBefore(TokenKind::LParen);
        }
        while (cur().kind == TokenKind::Semicolon)  // "ACTION A;" as after a statement
            advance();
        if (cur().is(Keyword::SOIT)) {
            m.hasSoit = true;
            m.soitLine = cur().line;
            advance();
            declarations(m.decls, Keyword::DEBUT);
        }
        m.debutLine = expect(Keyword::DEBUT).line;
        block(m.body);
        m.finLine = expect(Keyword::FIN).line;
        return m;
    }

    // header -> ACTION name [params] | FONCTION name [params] ":" type
    void header(Module& m)
    {
        m.isFunction = advance().is(Keyword::FONCTION);
        m.name = expectName(m.isFunction ? "nom de la FONCTION" : "nom de l'ACTION").text;
        if (cur().kind == TokenKind::LParen) {
            m.parens = true;
            advance();
            InBrackets in(*this);
            if (cur().kind != TokenKind::RParen) {
                m.params.push_back(paramGroup());
                while (cur().kind == TokenKind::Comma || cur().kind == TokenKind::Semicolon) {
                    advance();
                    m.params.push_back(paramGroup());
                }
            }
            expect(TokenKind::RParen, ")");
        }
        if (m.isFunction) {
            expect(TokenKind::Colon, ":");
            m.result = typeExpr();
        }
    }

    // params group -> [VAR] name {"," name} ":" type
    ParamGroup paramGroup()
    {
        ParamGroup g;
        g.line = cur().line;
        if (cur().is(Keyword::VAR)) {
            g.byRef = true;
            advance();
        }
        nameList(g.names, "nom de paramètre");
        expect(TokenKind::Colon, ":");
        g.type = typeExpr();
        return g;
    }

    // block -> {statement separator}
    void block(Block& out)
    {
        LineBound free(*this, false);
        while (true) {
            while (cur().kind == TokenKind::Semicolon)
                advance();
            if (isBlockCloser(cur()) && !misnamedTarget())
                return;
            {
                LineBound bound(*this, true, "instruction inachevée");
                out.push_back(statement());
            }
            endOfStatement();
        }
    }

    StmtPtr newStmt(StmtKind kind)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = s->endLine = cur().line;
        return s;
    }

    // statement -> if | while | for | call | read | write | builtin | place ":=" expression
    StmtPtr statement()
    {
        const Token& t = cur();
        if (misnamedTarget())
            fail("variable attendue, mot réservé " + describe(t) + " trouvé");
        if (t.kind == TokenKind::Name && !startsPlace() && !followedOnLine(TokenKind::LParen))
            otherPseudoCode(t);
        if (t.kind == TokenKind::Name) {
            // A predefined name is the built-in statement unless it is assigned (a variable
            // that hides it); the checker tells which when the name is hidden.
            switch (builtinOf(t.text)) {
            case Keyword::EMPILER: case Keyword::DEPILER: case Keyword::ENFILER: case Keyword::DEFILER:
            case Keyword::ALLOUER: case Keyword::LIBERER:
                if (!startsPlace())
                    return builtinStatement(builtinOf(t.text));
                break;
            default:
                break;
            }
            return assignment();
        }
        if (t.kind != TokenKind::Keyword)
            fail("instruction attendue, " + describe(t) + " trouvé");
        switch (t.keyword) {
        case Keyword::SI: return ifStatement();
        case Keyword::TANTQUE: return whileStatement();
        case Keyword::POUR: return forStatement();
        case Keyword::APPEL: return callStatement();
        case Keyword::LIRE: return listStatement(StmtKind::Read, true);
        case Keyword::ECRIRE: return listStatement(StmtKind::Write, false);
        default:
            fail("instruction attendue, mot réservé " + describe(t) + " trouvé");
        }
    }

    // "fin := 3": a reserved word assigned as if it were a variable.
    bool misnamedTarget() const
    {
        return raw().kind == TokenKind::Keyword && followedOnLine(TokenKind::Assign);
    }

    // A word of other pseudo-codes at the start of a statement that is no assignment.
    void otherPseudoCode(const Token& t) const
    {
        if (!orvoInstead(t.text).empty())
            fail("mot " + quoted(t.text) + " inconnu : " + std::string(orvoInstead(t.text)));
        const Token& n = *toks_[std::min(pos_ + 1, toks_.size() - 1)];
        if (upperKey(t.text) == "TANT" && n.kind == TokenKind::Name && upperKey(n.text) == "QUE" &&
            n.line == t.endLine)
            fail(quoted(t.text + " " + n.text) + " mal écrit : Orvo écrit \"TANTQUE\", en un seul mot");
    }

    // The word that closes a SI, TANTQUE or POUR is missing where cur() stands.
    [[noreturn]] void closerExpected(Keyword closer, Keyword opener) const
    {
        if (splitCloser(opener)) {
            const Token& n = *toks_[pos_ + 1];
            fail(quoted(raw().text + " " + n.text) + " mal écrit : Orvo écrit " +
                 quoted(keywordName(closer)) + ", en un seul mot");
        }
        expected(quoted(keywordName(closer)));
    }
    // "FIN SI": the closer of a SI, TANTQUE or POUR written in two words.
    bool splitCloser(Keyword opener) const
    {
        const Token& n = *toks_[std::min(pos_ + 1, toks_.size() - 1)];
        return raw().is(Keyword::FIN) && n.is(opener) && n.line == raw().endLine;
    }

    // A name followed on its line by what continues a place: ":=", "[", "." or "^".
    bool startsPlace() const
    {
        return followedOnLine(TokenKind::Assign) || followedOnLine(TokenKind::LBracket) ||
               followedOnLine(TokenKind::Dot) || followedOnLine(TokenKind::Caret);
    }

    // assignment -> place ":=" expression | name "(" arguments ")" {access} ":=" expression
    //             | name "(" arguments ")"      (a call without APPEL: the checker says why not)
    StmtPtr assignment()
    {
        auto s = newStmt(StmtKind::Assign);
        if (followedOnLine(TokenKind::LParen)) {
            ExprPtr e = primary();
            if ((e->kind == ExprKind::Call || e->kind == ExprKind::Builtin) &&
                cur().kind != TokenKind::Assign && cur().kind != TokenKind::Equal) {
                s->kind = StmtKind::Call;
                s->withoutAppel = true;
                s->callParens = true;
                s->name = e->text;
                s->exprs = std::move(e->operands);
                return s;
            }
            s->exprs.push_back(std::move(e));
        } else {
            s->exprs.push_back(place());
        }
        if (cur().kind == TokenKind::Equal)
            fail("\":=\" attendu, \"=\" trouvé (l'affectation s'écrit \":=\")");
        s->assignLine = expect(TokenKind::Assign, ":=").line;
        s->exprs.push_back(expression());
        return s;
    }

    // if -> SI expression ALORS block [SINON block] FINSI
    StmtPtr ifStatement()
    {
        auto s = newStmt(StmtKind::If);
        advance();
        s->exprs.push_back(condition(s->conditionText));
        expect(Keyword::ALORS);
        LineBound free(*this, false);  // the block's own statements have their own lines
        Nest nest(*this, s->line);
        block(s->body);
        if (cur().is(Keyword::SINON)) {
            s->hasElse = true;
            s->elseLine = advance().line;
            block(s->elseBody);
        }
        if (!cur().is(Keyword::FINSI)) {
            // "SINON SI ... FINSI" closes the inner SI only: the outer one needs its own FINSI.
            if (s->hasElse && !s->elseBody.empty() && s->elseBody.front()->kind == StmtKind::If &&
                s->elseBody.front()->line == s->elseLine && !splitCloser(Keyword::SI))
                fail("\"FINSI\" attendu, " + describe(cur()) + " trouvé (le SI écrit après SINON ligne " +
                     std::to_string(s->elseLine) + " a son propre \"FINSI\" : écrivez FINSI FINSI pour "
                     "fermer aussi celui de la ligne " + std::to_string(s->line) + ")");
            closerExpected(Keyword::FINSI, Keyword::SI);
        }
        s->endLine = advance().line;
        return s;
    }

    // while -> TANTQUE expression FAIRE block FINTANTQUE
    StmtPtr whileStatement()
    {
        auto s = newStmt(StmtKind::While);
        advance();
        s->exprs.push_back(condition(s->conditionText));
        expect(Keyword::FAIRE);
        LineBound free(*this, false);
        Nest nest(*this, s->line);
        block(s->body);
        if (!cur().is(Keyword::FINTANTQUE))
            closerExpected(Keyword::FINTANTQUE, Keyword::TANTQUE);
        s->endLine = advance().line;
        return s;
    }

    // for -> POUR name DE expression JUSQUA expression [PAS expression] FAIRE block FINPOUR
    StmtPtr forStatement()
    {
        auto s = newStmt(StmtKind::For);
        advance();
        const Token& v = expectName("nom de variable");
        s->exprs.push_back(nameExpr(v));
        expect(Keyword::DE);
        s->exprs.push_back(expression());
        expect(Keyword::JUSQUA);
        s->exprs.push_back(expression());
        if (cur().is(Keyword::PAS)) {
            advance();
            s->hasStep = true;
            s->exprs.push_back(expression());
        }
        expect(Keyword::FAIRE);
        LineBound free(*this, false);
        Nest nest(*this, s->line);
        block(s->body);
        if (!cur().is(Keyword::FINPOUR))
            closerExpected(Keyword::FINPOUR, Keyword::POUR);
        s->endLine = advance().line;
        return s;
    }

    // call -> APPEL name ["(" [expression {"," expression}] ")"]
    StmtPtr callStatement()
    {
        auto s = newStmt(StmtKind::Call);
        advance();
        s->name = expectName("nom de l'ACTION").text;
        if (cur().kind == TokenKind::LParen) {
            s->callParens = true;
            arguments(s->exprs);
        }
        notCutBefore(TokenKind::LParen);
        return s;
    }

    // read -> LIRE "(" place {"," place} ")";  write -> ECRIRE "(" [expression {"," expression}] ")"
    StmtPtr listStatement(StmtKind kind, bool places)
    {
        auto s = newStmt(kind);
        const std::string word(keywordName(advance().keyword));
        expect(TokenKind::LParen, "(");
        InBrackets in(*this);
        if (places || cur().kind != TokenKind::RParen) {
            s->exprs.push_back(places ? place() : expression());
            while (cur().kind == TokenKind::Comma) {
                advance();
                s->exprs.push_back(places ? place() : expression());
            }
        }
        expect(TokenKind::RParen, ")");
        return s;
    }

    // builtin -> EMPILER|DEPILER|ENFILER|DEFILER "(" place "," expression ")"
    //          | ALLOUER|LIBERER "(" place ")"
    StmtPtr builtinStatement(Keyword word)
    {
        static constexpr struct { Keyword word; StmtKind kind; int count; } kinds[] = {
            {Keyword::EMPILER, StmtKind::Push, 2}, {Keyword::DEPILER, StmtKind::Pop, 2},
            {Keyword::ENFILER, StmtKind::Enqueue, 2}, {Keyword::DEFILER, StmtKind::Dequeue, 2},
            {Keyword::ALLOUER, StmtKind::Allocate, 1}, {Keyword::LIBERER, StmtKind::Free, 1},
        };
        StmtKind kind = StmtKind::Allocate;
        int count = 1;
        for (const auto& k : kinds)
            if (k.word == word) {
                kind = k.kind;
                count = k.count;
            }
        auto s = newStmt(kind);
        s->name = advance().text;
        expect(TokenKind::LParen, "(");
        InBrackets in(*this);
        s->exprs.push_back(place());
        if (count == 2) {
            expect(TokenKind::Comma, ",");
            s->exprs.push_back(kind == StmtKind::Pop || kind == StmtKind::Dequeue ? place()
                                                                                   : expression());
        }
        expect(TokenKind::RParen, ")");
        return s;
    }

    // arguments -> "(" [expression {"," expression}] ")"
    void arguments(std::vector<ExprPtr>& out)
    {
        expect(TokenKind::LParen, "(");
        InBrackets in(*this);
        if (cur().kind != TokenKind::RParen) {
            out.push_back(expression());
            while (cur().kind == TokenKind::Comma) {
                advance();
                out.push_back(expression());
            }
        }
        expect(TokenKind::RParen, ")");
    }

    // Every node with operands passes here: the tree's height stays bounded, so the passes that
    // walk it recursively cannot exhaust the stack.
    ExprPtr sized(ExprPtr e)
    {
        int h = 0;
        for (const ExprPtr& o : e->operands)
            h = std::max(h, o->height);
        e->height = h + 1;
        if (e->height - 1 > kMaxNesting)  // a leaf has height 1 and no operation
            fail("expression trop complexe : au plus " + std::to_string(kMaxNesting) +
                 " opérations imbriquées");
        return e;
    }

    ExprPtr newExpr(ExprKind kind, const Token& first)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = first.line;
        e->begin = first.offset;
        e->end = first.endOffset();
        return e;
    }

    ExprPtr nameExpr(const Token& t)
    {
        auto e = newExpr(ExprKind::Name, t);
        e->text = t.text;
        return e;
    }

    // place -> name {"[" expression {"," expression} "]" | "." name | "^"}
    ExprPtr place()
    {
        const Token& n = expectName("variable");
        return postfix(nameExpr(n));
    }

    // postfix -> {"[" expression {"," expression} "]" | "." name | "^"}
    ExprPtr postfix(ExprPtr e)
    {
        while (sameLine()) {
            const Token& t = cur();
            if (t.kind == TokenKind::LBracket) {
                Nest nest(*this);
                auto ix = newExpr(ExprKind::Index, t);
                ix->begin = e->begin;
                advance();
                ix->operands.push_back(std::move(e));
                {
                    InBrackets in(*this);
                    ix->operands.push_back(expression());
                    while (cur().kind == TokenKind::Comma) {
                        advance();
                        ix->operands.push_back(expression());
                    }
                    ix->end = expect(TokenKind::RBracket, "]").endOffset();
                }
                e = sized(std::move(ix));
            } else if (t.kind == TokenKind::Dot) {
                auto f = newExpr(ExprKind::Field, t);
                f->begin = e->begin;
                advance();
                const Token& n = expectName("nom de champ");
                f->text = n.text;
                f->end = n.endOffset();
                f->operands.push_back(std::move(e));
                e = sized(std::move(f));
            } else if (t.kind == TokenKind::Caret) {
                auto d = newExpr(ExprKind::Deref, t);
                d->begin = e->begin;
                d->end = advance().endOffset();
                d->operands.push_back(std::move(e));
                e = sized(std::move(d));
            } else {
                break;
            }
        }
        return e;
    }

    // condition -> expression   (its text as written is kept for the trace)
    ExprPtr condition(std::string& text)
    {
        ExprPtr e = expression();
        // The trace shows the condition's code: comments go, and blanks collapse to one.
        const std::string_view written = text_.substr(e->begin, e->end - e->begin);
        text.clear();
        bool blank = false;
        bool inString = false;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const char c = written[i];
            if (!inString && c == '/' && i + 1 < written.size() && written[i + 1] == '/') {
                i = std::min(written.find_first_of("\n\r", i), written.size());
                blank = true;
                continue;
            }
            if (!inString && c == '/' && i + 1 < written.size() && written[i + 1] == '*') {
                i = std::min(written.find("*/", i + 2), written.size()) + 1;
                blank = true;
                continue;
            }
            if (c == '\'')
                inString = !inString;  // a doubled apostrophe toggles twice; "//" in a string stays
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                blank = true;
                continue;
            }
            if (blank && !text.empty())
                text += ' ';
            blank = false;
            text += c;
        }
        return e;
    }

    // line: the operator's, where a fault of the operation is reported.
    ExprPtr binary(Op op, int line, ExprPtr l, ExprPtr r)
    {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Binary;
        e->op = op;
        e->line = line;
        e->begin = l->begin;
        e->end = r->end;
        e->operands.push_back(std::move(l));
        e->operands.push_back(std::move(r));
        return sized(std::move(e));
    }

    // expression -> conjunction {OU conjunction}
    ExprPtr expression()
    {
        ExprPtr e = conjunction();
        while (cur().is(Keyword::OU) && sameLine()) {
            const int line = cur().line;
            advanceOperator();
            e = binary(Op::Or, line, std::move(e), conjunction());
        }
        return e;
    }

    // conjunction -> negation {ET negation}
    ExprPtr conjunction()
    {
        ExprPtr e = negation();
        while (cur().is(Keyword::ET) && sameLine()) {
            const int line = cur().line;
            advanceOperator();
            e = binary(Op::And, line, std::move(e), negation());
        }
        return e;
    }

    // negation -> NON negation | comparison
    ExprPtr negation()
    {
        if (!cur().is(Keyword::NON))
            return comparison();
        Nest nest(*this);
        auto e = newExpr(ExprKind::Unary, cur());
        e->op = Op::Not;
        advance();
        e->operands.push_back(negation());
        e->end = e->operands[0]->end;
        return sized(std::move(e));
    }

    static Op comparisonOp(const Token& t)
    {
        switch (t.kind) {
        case TokenKind::Equal: return Op::Equal;
        case TokenKind::NotEqual: return Op::NotEqual;
        case TokenKind::Less: return Op::Less;
        case TokenKind::LessEqual: return Op::LessEqual;
        case TokenKind::Greater: return Op::Greater;
        case TokenKind::GreaterEqual: return Op::GreaterEqual;
        default: return Op::None;
        }
    }

    // comparison -> sum [("=" | "<>" | "<" | "<=" | ">" | ">=") sum]
    ExprPtr comparison()
    {
        ExprPtr e = sum();
        const Op op = comparisonOp(cur());
        if (op != Op::None && sameLine()) {
            const int line = cur().line;
            advanceOperator();
            e = binary(op, line, std::move(e), sum());
            if (comparisonOp(cur()) != Op::None && sameLine())
                fail("comparaisons enchaînées : " + describe(cur()) +
                     " après une comparaison (utilisez ET)");
        }
        return e;
    }

    // sum -> product {("+" | "-") product}
    ExprPtr sum()
    {
        ExprPtr e = product();
        while ((cur().kind == TokenKind::Plus || cur().kind == TokenKind::Minus) && sameLine()) {
            const int line = cur().line;
            const Op op = cur().kind == TokenKind::Plus ? Op::Add : Op::Sub;
            advanceOperator();
            e = binary(op, line, std::move(e), product());
        }
        return e;
    }

    // product -> unary {("*" | "/" | DIV | MOD) unary}
    ExprPtr product()
    {
        ExprPtr e = unary();
        while (sameLine()) {
            Op op;
            if (cur().kind == TokenKind::Star) op = Op::Mul;
            else if (cur().kind == TokenKind::Slash) op = Op::Divide;
            else if (cur().is(Keyword::DIV)) op = Op::IntDiv;
            else if (cur().is(Keyword::MOD)) op = Op::Mod;
            else break;
            const int line = cur().line;
            advanceOperator();
            e = binary(op, line, std::move(e), unary());
        }
        return e;
    }

    // unary -> "-" unary | primary
    ExprPtr unary()
    {
        if (cur().kind != TokenKind::Minus)
            return primary();
        Nest nest(*this);
        auto e = newExpr(ExprKind::Unary, cur());
        e->op = Op::Negate;
        advance();
        e->operands.push_back(unary());
        e->end = e->operands[0]->end;
        return sized(std::move(e));
    }

    // primary -> (integer | real | string | VRAI | FAUX | NIL | "(" expression ")"
    //             | name "(" arguments ")" | name) {access}
    ExprPtr primary()
    {
        return postfix(operand());
    }

    // A predefined name before "(" is the built-in unless a declaration hides it: the checker
    // settles that, the parser only notes which built-in the name would be.
    ExprPtr operand()
    {
        const Token& t = cur();
        switch (t.kind) {
        case TokenKind::Integer: {
            auto e = newExpr(ExprKind::Integer, t);
            e->text = t.text;
            e->intValue = integerValue(t);
            advance();
            return e;
        }
        case TokenKind::Real: {
            auto e = newExpr(ExprKind::Real, t);
            e->text = t.text;
            const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), e->realValue);
            if (r.ec != std::errc() || !(e->realValue <= std::numeric_limits<double>::max()))
                fail("nombre " + quoted(t.text) + " hors des limites des REEL");
            advance();
            return e;
        }
        case TokenKind::String: {
            auto e = newExpr(ExprKind::String, t);
            e->text = t.text;
            e->stringValue = decodeString(t.text);
            advance();
            return e;
        }
        case TokenKind::LParen: {
            Nest nest(*this);
            const std::size_t begin = advance().offset;
            ExprPtr e;
            std::size_t end;
            {
                InBrackets in(*this);
                e = expression();
                end = expect(TokenKind::RParen, ")").endOffset();
            }
            e->begin = begin;  // the parentheses belong to the text as written
            e->end = end;
            return e;
        }
        case TokenKind::Name: {
            advance();
            if (cur().kind == TokenKind::LParen && sameLine()) {
                Nest nest(*this);
                const Keyword builtin = builtinOf(t.text);
                auto e = newExpr(builtin == Keyword::None ? ExprKind::Call : ExprKind::Builtin, t);
                e->text = t.text;
                e->builtin = builtin;
                arguments(e->operands);
                e->end = prev().endOffset();
                return sized(std::move(e));
            }
            return nameExpr(t);
        }
        case TokenKind::Keyword:
            if (t.is(Keyword::VRAI) || t.is(Keyword::FAUX)) {
                auto e = newExpr(ExprKind::Boolean, t);
                e->boolValue = t.is(Keyword::VRAI);
                e->text = t.text;
                advance();
                return e;
            }
            if (t.is(Keyword::NIL)) {
                auto e = newExpr(ExprKind::Nil, t);
                e->text = t.text;
                advance();
                return e;
            }
            fail("expression attendue, mot réservé " + describe(t) + " trouvé");
        default:
            expected("expression", true);
        }
    }
};

} // namespace

ParseResult parse(const std::vector<Token>& tokens, std::string_view text)
{
    ParseResult r;
    try {
        Parser p(tokens, text);
        r.program = p.algorithm();
    } catch (const ParseFailure& f) {
        r.program.reset();
        r.error = f.diagnostic;
    }
    return r;
}

ParseResult parseText(std::string_view text)
{
    LexResult lexed = lex(text);
    if (lexed.error) {
        ParseResult r;
        r.error = lexed.error;
        return r;
    }
    return parse(lexed.tokens, text);
}

} // namespace orvo
