#include "checker.h"

#include <algorithm>
#include <map>
#include <set>

namespace orvo {

namespace {

struct CheckFailure {
    Diagnostic diagnostic;
};

// What a place is used for: some uses may not take a POUR variable or a string character.
enum class PlaceUse { Assign, Read, VarArgument, Builtin };

// Cells of a frame or a type beyond this are refused at compile time; the run-time memory limit
// catches the rest.
constexpr std::int64_t kMaxCells = 1'000'000'000;

class Checker {
public:
    explicit Checker(CheckedProgram& out) : out_(out) {}

    void run()
    {
        Program& p = *out_.program;
        declareTypes(p.decls);
        resolveTypes();
        declareModules(p);
        for (std::size_t i = 0; i < p.modules.size(); ++i)
            signature(p.modules[i], out_.modules[i]);
        // Main algorithm.
        current_ = &out_.main;
        out_.main.name = "principal";
        out_.main.debutLine = p.debutLine;
        out_.main.finLine = p.finLine;
        scope_.clear();
        frameCells_ = 0;
        declareVariables(p.decls);
        block(p.body);
        out_.main.frameCells = frameCells_;
        for (std::size_t i = 0; i < p.modules.size(); ++i)
            module(p.modules[i], out_.modules[i]);
    }

private:
    CheckedProgram& out_;

    struct NamedType {
        const Decl* decl = nullptr;
        const Type* type = nullptr;
        bool resolving = false;
    };
    std::map<std::string, NamedType> typeNames_;
    std::map<std::string, ModuleInfo*> moduleNames_;
    std::map<std::string, const VariableInfo*> scope_;
    std::vector<std::pair<Type*, const TypeExpr*>> pendingTargets_;
    std::set<const VariableInfo*> loopVariables_;
    ModuleInfo* current_ = nullptr;
    std::int64_t frameCells_ = 0;

    [[noreturn]] static void fail(int line, std::string message)
    {
        throw CheckFailure{compileError(line, std::move(message))};
    }

    Type* newType(TypeKind kind)
    {
        out_.types.emplace_back();
        Type* t = &out_.types.back();
        t->kind = kind;
        return t;
    }

    const Type* simple(TypeKind kind)
    {
        static_assert(static_cast<int>(TypeKind::String) == 4);
        if (simples_[static_cast<int>(kind)] == nullptr)
            simples_[static_cast<int>(kind)] = newType(kind);
        return simples_[static_cast<int>(kind)];
    }
    const Type* simples_[11] = {};

    // ---- types -------------------------------------------------------------------------

    void declareTypes(const std::vector<Decl>& decls)
    {
        for (const Decl& d : decls) {
            if (d.kind != DeclKind::Type)
                continue;
            const NameRef& n = d.names[0];
            auto [it, fresh] = typeNames_.try_emplace(upperKey(n.text));
            if (!fresh)
                fail(n.line, "type " + quoted(n.text) + " déjà déclaré");
            it->second.decl = &d;
        }
    }

    void resolveTypes()
    {
        for (auto& [key, named] : typeNames_)
            resolveNamed(key, named.decl->line);
        // Pointer targets last, so linked structures can name each other.
        while (!pendingTargets_.empty()) {
            auto [ptr, expr] = pendingTargets_.back();
            pendingTargets_.pop_back();
            ptr->element = typeOf(*expr);
        }
    }

    const Type* resolveNamed(const std::string& key, int line)
    {
        NamedType& named = typeNames_.at(key);
        if (named.type)
            return named.type;
        if (named.resolving)
            fail(line, "type " + quoted(named.decl->names[0].text) +
                           " défini par lui-même : passez par un POINTEUR");
        named.resolving = true;
        const Type* t = typeOf(*named.decl->type);
        if (t->name.empty() && !isSimple(t))
            const_cast<Type*>(t)->name = named.decl->names[0].text;
        named.type = t;
        named.resolving = false;
        return t;
    }

    const Type* typeOf(const TypeExpr& e)
    {
        switch (e.kind) {
        case TypeExprKind::Simple:
            switch (e.simple) {
            case Keyword::ENTIER: return simple(TypeKind::Integer);
            case Keyword::REEL: return simple(TypeKind::Real);
            case Keyword::BOOLEEN: return simple(TypeKind::Boolean);
            case Keyword::CAR: return simple(TypeKind::Char);
            default: return simple(TypeKind::String);
            }
        case TypeExprKind::Named: {
            const std::string key = upperKey(e.name);
            if (!typeNames_.count(key)) {
                if (moduleNames_.count(key) || scope_.count(key))
                    fail(e.line, quoted(e.name) + " n'est pas un type");
                fail(e.line, "type " + quoted(e.name) + " non déclaré");
            }
            return resolveNamed(key, e.line);
        }
        case TypeExprKind::Array: {
            if (e.bounds.size() > static_cast<std::size_t>(kMaxDimensions))
                fail(e.line, "tableau de " + std::to_string(e.bounds.size()) +
                                 " dimensions : au plus " + std::to_string(kMaxDimensions));
            Type* t = newType(TypeKind::Array);
            std::int64_t count = 1;
            for (const Bound& b : e.bounds) {
                if (b.low > b.high)
                    fail(e.line, "bornes " + quoted(b.lowText + ".." + b.highText) +
                                     " : la borne basse dépasse la borne haute");
                // Bounds may be anywhere in the ENTIER range: their distance overflows.
                std::int64_t n = 0;
                if (__builtin_sub_overflow(b.high, b.low, &n) || n >= kMaxArrayElements ||
                    __builtin_mul_overflow(count, n + 1, &count) || count > kMaxArrayElements)
                    fail(e.line, "tableau trop grand : au plus 10000000 éléments");
                t->dims.push_back({b.low, b.high});
            }
            t->element = typeOf(*e.element);
            t->elementCount = count;
            if (t->element->cells > kMaxCells / count)
                fail(e.line, "tableau trop grand pour la mémoire de l'algorithme");
            t->cells = count * t->element->cells;
            return t;
        }
        case TypeExprKind::Structure: {
            Type* t = newType(TypeKind::Structure);
            std::int64_t offset = 0;
            for (const Decl& f : e.fields) {
                const Type* ft = typeOf(*f.type);
                for (const NameRef& n : f.names) {
                    const std::string key = upperKey(n.text);
                    for (const FieldInfo& other : t->fields)
                        if (other.key == key)
                            fail(n.line, "champ " + quoted(n.text) + " déjà déclaré");
                    t->fields.push_back({n.text, key, ft, offset});
                    offset += ft->cells;
                    if (offset > kMaxCells)
                        fail(n.line, "structure trop grande pour la mémoire de l'algorithme");
                }
            }
            t->cells = offset;
            return t;
        }
        case TypeExprKind::Pointer: {
            Type* t = newType(TypeKind::Pointer);
            pendingTargets_.push_back({t, e.element.get()});
            return t;
        }
        case TypeExprKind::Stack:
        case TypeExprKind::Queue: {
            Type* t = newType(e.kind == TypeExprKind::Stack ? TypeKind::Stack : TypeKind::Queue);
            t->element = typeOf(*e.element);
            return t;
        }
        }
        return simple(TypeKind::Integer);
    }

    // Types inside modules and variables are resolved after the named ones; their pointers too.
    const Type* resolvedTypeOf(const TypeExpr& e)
    {
        const Type* t = typeOf(e);
        resolveTypes();
        return t;
    }

    // ---- declarations ------------------------------------------------------------------

    void checkFreeName(const NameRef& n, bool allowModule = false)
    {
        const std::string key = upperKey(n.text);
        if (scope_.count(key))
            fail(n.line, quoted(n.text) + " déjà déclaré");
        if (typeNames_.count(key))
            fail(n.line, quoted(n.text) + " déjà déclaré comme type");
        if (!allowModule && moduleNames_.count(key))
            fail(n.line, quoted(n.text) + " déjà déclaré comme module");
    }

    const VariableInfo* addVariable(const NameRef& n, const Type* t, bool byRef)
    {
        checkFreeName(n);
        out_.variables.emplace_back();
        VariableInfo* v = &out_.variables.back();
        v->name = n.text;
        v->type = t;
        v->byRef = byRef;
        v->line = n.line;
        v->slot = frameCells_;
        frameCells_ += byRef ? 1 : t->cells;
        if (frameCells_ > kMaxCells)
            fail(n.line, "variables trop grandes pour la mémoire de l'algorithme");
        scope_[upperKey(n.text)] = v;
        return v;
    }

    void declareVariables(const std::vector<Decl>& decls)
    {
        for (const Decl& d : decls) {
            if (d.kind == DeclKind::Type) {
                if (current_ != &out_.main)
                    fail(d.line, "TYPE " + quoted(d.names[0].text) +
                                     " : les types se déclarent dans le SOIT de l'algorithme principal");
                continue;
            }
            const Type* t = resolvedTypeOf(*d.type);
            for (const NameRef& n : d.names)
                current_->locals.push_back(addVariable(n, t, false));
        }
    }

    void declareModules(Program& p)
    {
        for (Module& m : p.modules) {
            out_.modules.emplace_back();
            ModuleInfo& info = out_.modules.back();
            info.decl = &m;
            info.name = m.name;
            info.isFunction = m.isFunction;
            info.debutLine = m.debutLine;
            info.finLine = m.finLine;
            const std::string key = upperKey(m.name);
            if (moduleNames_.count(key))
                fail(m.line, "module " + quoted(m.name) + " déjà déclaré");
            if (typeNames_.count(key))
                fail(m.line, quoted(m.name) + " déjà déclaré comme type");
            moduleNames_[key] = &info;
        }
        // Main variables may not take a module's name either.
        for (const Decl& d : p.decls)
            if (d.kind == DeclKind::Type && moduleNames_.count(upperKey(d.names[0].text)))
                fail(d.line, quoted(d.names[0].text) + " déjà déclaré comme module");
    }

    // The parameters and result of every module are known before any body is checked.
    void signature(Module& m, ModuleInfo& info)
    {
        current_ = &info;
        scope_.clear();
        frameCells_ = 0;
        if (m.isFunction) {
            info.resultSetSlot = frameCells_++;
            const Type* rt = resolvedTypeOf(*m.result);
            out_.variables.emplace_back();
            VariableInfo* r = &out_.variables.back();
            r->name = m.name;
            r->type = rt;
            r->isResult = true;
            r->line = m.line;
            r->slot = frameCells_;
            frameCells_ += rt->cells;
            info.result = r;
        }
        for (const ParamGroup& g : m.params) {
            const Type* t = resolvedTypeOf(*g.type);
            for (const NameRef& n : g.names) {
                if (upperKey(n.text) == upperKey(m.name))
                    fail(n.line, "paramètre " + quoted(n.text) + " : c'est le nom du module");
                info.params.push_back(addVariable(n, t, g.byRef));
            }
        }
        info.frameCells = frameCells_;
    }

    void module(Module& m, ModuleInfo& info)
    {
        current_ = &info;
        scope_.clear();
        if (info.result)
            scope_[upperKey(m.name)] = info.result;
        for (const VariableInfo* p : info.params)
            scope_[upperKey(p->name)] = p;
        frameCells_ = info.frameCells;
        for (const Decl& d : m.decls)
            for (const NameRef& n : d.names)
                if (d.kind == DeclKind::Variables && upperKey(n.text) == upperKey(m.name))
                    fail(n.line, "variable " + quoted(n.text) + " : c'est le nom du module");
        declareVariables(m.decls);
        block(m.body);
        info.frameCells = frameCells_;
    }

    // ---- statements --------------------------------------------------------------------

    void block(Block& b)
    {
        for (StmtPtr& s : b)
            statement(*s);
    }

    void condition(Expr& e, const char* word)
    {
        const Type* t = expr(e);
        if (t->kind != TypeKind::Boolean)
            fail(e.line, std::string("condition de ") + quoted(word) + " de type " + typeName(t) +
                             " : une condition BOOLEEN est attendue");
    }

    void statement(Stmt& s)
    {
        switch (s.kind) {
        case StmtKind::Assign: assignStatement(s); break;
        case StmtKind::If:
            condition(*s.exprs[0], "SI");
            block(s.body);
            block(s.elseBody);
            break;
        case StmtKind::While:
            condition(*s.exprs[0], "TANTQUE");
            block(s.body);
            break;
        case StmtKind::For: forStatement(s); break;
        case StmtKind::Call: callStatement(s); break;
        case StmtKind::Read:
            for (ExprPtr& e : s.exprs) {
                const Type* t = place(*e, PlaceUse::Read, "LIRE");
                if (!isSimple(t))
                    fail(e->line, "LIRE " + quoted(text(*e)) + " : seule une valeur de type simple "
                                  "(ENTIER, REEL, BOOLEEN, CAR, CHAINE) se lit, pas " + typeName(t));
            }
            break;
        case StmtKind::Write:
            for (ExprPtr& e : s.exprs) {
                const Type* t = expr(*e);
                if (t->kind == TypeKind::Stack || t->kind == TypeKind::Queue)
                    fail(e->line, "ECRIRE " + quoted(text(*e)) + " : une " + typeName(t) +
                                      " ne s'écrit pas");
                if (containsContainer(t))
                    fail(e->line, "ECRIRE " + quoted(text(*e)) + " : une valeur de type " + typeName(t) +
                                      " contient une PILE ou une FILE et ne s'écrit pas");
            }
            break;
        case StmtKind::Push:
        case StmtKind::Enqueue: containerStatement(s, true); break;
        case StmtKind::Pop:
        case StmtKind::Dequeue: containerStatement(s, false); break;
        case StmtKind::Allocate:
        case StmtKind::Free: {
            const char* word = s.kind == StmtKind::Allocate ? "ALLOUER" : "LIBERER";
            builtinStatementName(s);
            const Type* t = place(*s.exprs[0], PlaceUse::Builtin, word);
            if (t->kind != TypeKind::Pointer)
                fail(s.exprs[0]->line, std::string(word) + " " + quoted(text(*s.exprs[0])) + " : un POINTEUR est attendu, pas " +
                                 typeName(t));
            break;
        }
        }
    }

    static bool containsContainer(const Type* t, int depth = 0)
    {
        if (t->kind == TypeKind::Stack || t->kind == TypeKind::Queue)
            return true;
        if (depth > 32)
            return false;
        if (t->kind == TypeKind::Array)
            return containsContainer(t->element, depth + 1);
        if (t->kind == TypeKind::Structure)
            for (const FieldInfo& f : t->fields)
                if (containsContainer(f.type, depth + 1))
                    return true;
        return false;
    }

    // The expression as written, for messages: on one line, each run of blanks made one blank.
    std::string text(const Expr& e) const
    {
        std::string s;
        bool blank = false;
        for (char c : sourceSlice(e)) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                blank = true;
                continue;
            }
            if (blank && !s.empty())
                s += ' ';
            blank = false;
            s += c;
        }
        return s;
    }

    std::string_view sourceSlice(const Expr& e) const
    {
        if (e.kind == ExprKind::Name && e.variable)
            return e.variable->name;
        return std::string_view(*source_).substr(e.begin, e.end - e.begin);
    }

public:
    const std::string* source_ = nullptr;

private:
    void assignStatement(Stmt& s)
    {
        Expr& target = *s.exprs[0];
        const Type* to = place(target, PlaceUse::Assign, ":=");
        const Type* from = expr(*s.exprs[1]);
        if (!assignable(to, from))
            fail(s.assignLine > 0 ? s.assignLine : s.line, "affectation de " + quoted(text(target)) + " : une valeur " + typeName(from) +
                             " ne peut pas aller dans " + typeName(to));
    }

    void forStatement(Stmt& s)
    {
        Expr& v = *s.exprs[0];
        const Type* t = place(v, PlaceUse::Assign, "POUR");
        if (t->kind != TypeKind::Integer)
            fail(v.line, "variable " + quoted(text(v)) + " de la boucle POUR de type " + typeName(t) +
                             " : ENTIER attendu");
        const char* words[] = {"", "DE", "JUSQUA", "PAS"};
        for (std::size_t i = 1; i < s.exprs.size(); ++i) {
            const Type* et = expr(*s.exprs[i]);
            if (et->kind != TypeKind::Integer)
                fail(s.exprs[i]->line, std::string("valeur après ") + quoted(words[i]) + " de type " +
                                           typeName(et) + " : ENTIER attendu");
        }
        loopVariables_.insert(v.variable);
        block(s.body);
        loopVariables_.erase(v.variable);
    }

    ModuleInfo* findModule(const std::string& name, int line)
    {
        auto it = moduleNames_.find(upperKey(name));
        if (it == moduleNames_.end())
            fail(line, "module " + quoted(name) + " non déclaré");
        return it->second;
    }

    void callStatement(Stmt& s)
    {
        if (s.withoutAppel)
            callWithoutAppel(s);
        const Keyword builtin = builtinOf(s.name);
        if (builtin != Keyword::None && !moduleNames_.count(upperKey(s.name)))
            fail(s.line, quoted(s.name) + (isBuiltinStatement(builtin)
                                               ? " est une instruction prédéfinie : elle s'écrit sans APPEL"
                                               : " est une fonction prédéfinie : elle s'utilise dans une "
                                                 "expression, pas avec APPEL"));
        ModuleInfo* m = findModule(s.name, s.line);
        if (m->isFunction)
            fail(s.line, quoted(s.name) + " est une FONCTION : elle s'utilise dans une expression, "
                                          "pas avec APPEL");
        s.module = m;
        arguments(*m, s.name, s.exprs, s.line);
    }

    // "Afficher(x)" as a statement: always an error, whose message depends on what the name is.
    [[noreturn]] void callWithoutAppel(const Stmt& s)
    {
        const std::string key = upperKey(s.name);
        const std::string name = quoted(s.name);
        if (auto it = moduleNames_.find(key); it != moduleNames_.end()) {
            if (!it->second->isFunction)
                fail(s.line, name + " est une ACTION : APPEL manque, écrivez " +
                                 quoted("APPEL " + s.name + "(...)"));
            fail(s.line, name + " est une FONCTION : sa valeur s'utilise dans une expression, "
                                "par exemple " + quoted("x := " + s.name + "(...)"));
        }
        const Keyword builtin = builtinOf(s.name);
        if (builtin != Keyword::None && !hider(key))
            fail(s.line, name + " est une fonction prédéfinie : sa valeur s'utilise dans une expression");
        if (builtin != Keyword::None)
            hidden(s.line, s.name, builtin);
        if (scope_.count(key))
            fail(s.line, name + " est une variable : elle ne s'appelle pas comme une ACTION");
        fail(s.line, "module " + name + " non déclaré");
    }

    // What a declaration made of a predefined name, when something declared hides it here.
    std::optional<std::string> hider(const std::string& key) const
    {
        if (auto it = scope_.find(key); it != scope_.end()) {
            const VariableInfo* v = it->second;
            const auto& params = current_->params;
            const bool param = std::find(params.begin(), params.end(), v) != params.end();
            return std::string(param ? "le paramètre " : "la variable ") + quoted(v->name) +
                   " depuis la ligne " + std::to_string(v->line);
        }
        if (auto it = typeNames_.find(key); it != typeNames_.end())
            return "le type " + quoted(it->second.decl->names[0].text) + " depuis la ligne " +
                   std::to_string(it->second.decl->line);
        if (auto it = moduleNames_.find(key); it != moduleNames_.end()) {
            const ModuleInfo& m = *it->second;
            return std::string(m.isFunction ? "la FONCTION " : "l'ACTION ") + quoted(m.name) + " déclarée ligne " +
                   std::to_string(m.decl->line) +
                   (m.isFunction ? " : sa valeur s'utilise dans une expression"
                                 : " : appelez-la avec APPEL");
        }
        return std::nullopt;
    }

    // A call of a built-in whose predefined name a declaration hides.
    [[noreturn]] void hidden(int line, const std::string& written, Keyword builtin) const
    {
        const std::optional<std::string> what = hider(upperKey(written));
        fail(line, quoted(written) + " n'est plus " +
                       (isBuiltinStatement(builtin) ? "l'instruction prédéfinie " : "la fonction prédéfinie ") +
                       std::string(keywordName(builtin)) + " : c'est " + what.value_or("?"));
    }

    // The built-in statement is reached only when nothing declared hides its name.
    void builtinStatementName(const Stmt& s)
    {
        const Keyword builtin = builtinOf(s.name);
        if (hider(upperKey(s.name)))
            hidden(s.line, s.name, builtin);
    }

    void arguments(const ModuleInfo& m, const std::string& name, std::vector<ExprPtr>& args, int line)
    {
        if (args.size() != m.params.size())
            fail(line, "nombre d'arguments de " + quoted(name) + " : " + std::to_string(m.params.size()) +
                           " attendu" + (m.params.size() > 1 ? "s" : "") + ", " +
                           std::to_string(args.size()) + " donné" + (args.size() > 1 ? "s" : ""));
        for (std::size_t i = 0; i < args.size(); ++i) {
            const VariableInfo* p = m.params[i];
            Expr& a = *args[i];
            if (p->byRef) {
                if (!isPlace(a))
                    fail(a.line, "argument " + quoted(text(a)) + " pour le paramètre VAR " +
                                     quoted(p->name) + " de " + quoted(name) + " : une variable est attendue");
                const Type* t = place(a, PlaceUse::VarArgument, "VAR");
                if (!sameType(t, p->type))
                    fail(a.line, "argument " + quoted(text(a)) + " de type " + typeName(t) +
                                     " pour le paramètre VAR " + quoted(p->name) + " de type " +
                                     typeName(p->type));
            } else {
                const Type* t = expr(a);
                if (!assignable(p->type, t))
                    fail(a.line, "argument " + quoted(text(a)) + " de type " + typeName(t) +
                                     " pour le paramètre " + quoted(p->name) + " de type " +
                                     typeName(p->type));
            }
        }
    }

    void containerStatement(Stmt& s, bool put)
    {
        builtinStatementName(s);
        const bool stack = s.kind == StmtKind::Push || s.kind == StmtKind::Pop;
        const char* word = s.kind == StmtKind::Push ? "EMPILER" : s.kind == StmtKind::Pop ? "DEPILER"
                         : s.kind == StmtKind::Enqueue ? "ENFILER" : "DEFILER";
        const Type* c = place(*s.exprs[0], PlaceUse::Builtin, word);
        const TypeKind want = stack ? TypeKind::Stack : TypeKind::Queue;
        if (c->kind != want)
            fail(s.exprs[0]->line, std::string(word) + " " + quoted(text(*s.exprs[0])) + " : une " +
                             (stack ? "PILE" : "FILE") + " est attendue, pas " + typeName(c));
        Expr& v = *s.exprs[1];
        if (put) {
            const Type* t = expr(v);
            if (!assignable(c->element, t))
                fail(v.line, std::string(word) + " : une valeur " + typeName(t) + " ne peut pas aller dans " +
                                 typeName(c));
        } else {
            const Type* t = place(v, PlaceUse::Assign, word);
            if (!assignable(t, c->element))
                fail(v.line, std::string(word) + " : un élément de " + typeName(c) +
                                 " ne peut pas aller dans " + quoted(text(v)) + " de type " + typeName(t));
        }
    }

    // ---- expressions -------------------------------------------------------------------

    static bool isPlace(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Name: case ExprKind::Deref: return true;
        case ExprKind::Index: case ExprKind::Field: return isPlace(*e.operands[0]);
        default: return false;
        }
    }

    const Type* place(Expr& e, PlaceUse use, const char* word)
    {
        if (e.kind == ExprKind::Name) {
            const VariableInfo* v = variable(e, true);
            if (use != PlaceUse::Builtin && loopVariables_.count(v))
                fail(e.line, "la variable " + quoted(v->name) +
                                 " de la boucle POUR ne peut pas être modifiée dans la boucle");
            if (v->isResult && use != PlaceUse::Assign)
                fail(e.line, "le nom de la FONCTION " + quoted(v->name) + " seul ne peut qu'être affecté");
            return e.type;
        }
        if (!isPlace(e))
            fail(e.line, quoted(text(e)) + " n'est pas une variable : " + quoted(word) +
                             " demande une variable, un élément ou un champ");
        const Type* t = expr(e, true);
        if (e.kind == ExprKind::Index && e.operands[0]->type->kind == TypeKind::String)
            fail(e.line, "le caractère " + quoted(text(e)) + " d'une CHAINE se lit seulement");
        return t;
    }

    const VariableInfo* variable(Expr& e, bool assigning)
    {
        auto it = scope_.find(upperKey(e.text));
        if (it == scope_.end()) {
            const std::string key = upperKey(e.text);
            if (moduleNames_.count(key)) {
                const ModuleInfo* m = moduleNames_[key];
                fail(e.line, m->isFunction ? quoted(e.text) + " est une FONCTION : ses arguments manquent, "
                                                              "écrivez " + quoted(e.text + "(...)")
                                           : quoted(e.text) + " est une ACTION : elle s'appelle avec APPEL");
            }
            if (typeNames_.count(key))
                fail(e.line, quoted(e.text) + " est un type, pas une variable");
            if (const Keyword b = builtinOf(e.text); b != Keyword::None)
                fail(e.line, "variable " + quoted(e.text) + " non déclarée (" +
                                 (isBuiltinStatement(b) ? "l'instruction prédéfinie " : "la fonction prédéfinie ") +
                                 std::string(keywordName(b)) + " s'écrit avec ses arguments : " +
                                 quoted(std::string(keywordName(b)) + "(...)") + ")");
            if (current_ != &out_.main)
                for (const VariableInfo* v : out_.main.locals)
                    if (upperKey(v->name) == key)
                        fail(e.line, "variable " + quoted(e.text) + " non déclarée dans le module " +
                                         current_->name + " : un module ne voit que ses paramètres et "
                                         "ses propres variables (" + quoted(v->name) +
                                         " est une variable de l'algorithme principal, passez-la en "
                                         "paramètre)");
            fail(e.line, "variable " + quoted(e.text) + " non déclarée");
        }
        const VariableInfo* v = it->second;
        if (v->isResult && !assigning)
            fail(e.line, "le nom de la FONCTION " + quoted(v->name) +
                             " seul ne peut qu'être affecté ; pour un appel récursif, donnez ses arguments");
        e.variable = v;
        e.type = v->type;
        return v;
    }

    const Type* expr(Expr& e, bool assigning = false)
    {
        e.type = exprType(e, assigning);
        return e.type;
    }

    const Type* exprType(Expr& e, bool assigning)
    {
        switch (e.kind) {
        case ExprKind::Integer: return simple(TypeKind::Integer);
        case ExprKind::Real: return simple(TypeKind::Real);
        case ExprKind::String:
            return simple(e.stringValue.size() == 1 ? TypeKind::Char : TypeKind::String);
        case ExprKind::Boolean: return simple(TypeKind::Boolean);
        case ExprKind::Nil: return simple(TypeKind::Nil);
        case ExprKind::Name: return variable(e, assigning)->type;
        case ExprKind::Index: return indexType(e, assigning);
        case ExprKind::Field: {
            const Type* base = expr(*e.operands[0], assigning);
            if (base->kind != TypeKind::Structure)
                fail(e.line, quoted(text(*e.operands[0])) + " de type " + typeName(base) +
                                 " n'est pas une STRUCTURE : pas de champ " + quoted(e.text));
            const std::string key = upperKey(e.text);
            for (std::size_t i = 0; i < base->fields.size(); ++i)
                if (base->fields[i].key == key) {
                    e.fieldIndex = static_cast<int>(i);
                    return base->fields[i].type;
                }
            fail(e.line, "champ " + quoted(e.text) + " inconnu dans " + quoted(text(*e.operands[0])) +
                             " de type " + typeName(base));
        }
        case ExprKind::Deref: {
            const Type* base = expr(*e.operands[0], assigning);
            if (base->kind != TypeKind::Pointer)
                fail(e.line, quoted(text(*e.operands[0])) + " de type " + typeName(base) +
                                 " n'est pas un POINTEUR : \"^\" impossible");
            return base->element;
        }
        case ExprKind::Call: {
            ModuleInfo* m = findModule(e.text, e.line);
            if (!m->isFunction)
                fail(e.line, quoted(e.text) + " est une ACTION : elle ne donne pas de valeur, "
                                              "appelez-la avec APPEL");
            e.module = m;
            arguments(*m, e.text, e.operands, e.line);
            return m->result->type;
        }
        case ExprKind::Builtin: return builtinType(e);
        case ExprKind::Unary: {
            const Type* t = expr(*e.operands[0]);
            if (e.op == Op::Not) {
                if (t->kind != TypeKind::Boolean)
                    fail(e.line, "\"NON\" sur une valeur " + typeName(t) + " : BOOLEEN attendu");
                return t;
            }
            if (!isNumeric(t))
                fail(e.line, "\"-\" sur une valeur " + typeName(t) + " : ENTIER ou REEL attendu");
            return t;
        }
        case ExprKind::Binary: return binaryType(e);
        }
        return simple(TypeKind::Integer);
    }

    const Type* indexType(Expr& e, bool assigning)
    {
        Expr& baseExpr = *e.operands[0];
        const Type* base = expr(baseExpr, assigning);
        const std::size_t n = e.operands.size() - 1;
        for (std::size_t i = 1; i < e.operands.size(); ++i) {
            const Type* it = expr(*e.operands[i]);
            if (it->kind != TypeKind::Integer)
                fail(e.operands[i]->line, "indice " + quoted(text(*e.operands[i])) + " de type " +
                                              typeName(it) + " : ENTIER attendu");
        }
        if (base->kind == TypeKind::String) {
            if (n != 1)
                fail(e.line, "la CHAINE " + quoted(text(baseExpr)) + " prend un seul indice");
            return simple(TypeKind::Char);
        }
        if (base->kind != TypeKind::Array)
            fail(e.line, quoted(text(baseExpr)) + " de type " + typeName(base) +
                             " n'est pas un TABLEAU : pas d'indice possible");
        if (n != base->dims.size())
            fail(e.line, "nombre d'indices de " + quoted(text(baseExpr)) + " : " +
                             std::to_string(base->dims.size()) + " attendu" +
                             (base->dims.size() > 1 ? "s" : "") + ", " + std::to_string(n) + " donné" +
                             (n > 1 ? "s" : ""));
        return base->element;
    }

    const Type* builtinType(Expr& e)
    {
        // A module of that name is called instead; any other declaration makes it an error.
        if (moduleNames_.count(upperKey(e.text))) {
            e.kind = ExprKind::Call;
            e.builtin = Keyword::None;
            return exprType(e, false);
        }
        if (hider(upperKey(e.text)))
            hidden(e.line, e.text, e.builtin);
        const std::string word(keywordName(e.builtin));
        if (e.operands.size() != 1)
            fail(e.line, "nombre d'arguments de " + quoted(word) + " : 1 attendu, " +
                             std::to_string(e.operands.size()) + " donné" +
                             (e.operands.size() > 1 ? "s" : ""));
        const Type* t = expr(*e.operands[0]);
        auto wrong = [&](const char* wanted) -> const Type* {
            const std::string w = wanted;
            const bool feminine = w == "CHAINE" || w == "PILE" || w == "FILE";
            fail(e.line, "argument de " + quoted(word) + " de type " + typeName(t) + " : " + w +
                             (feminine ? " attendue" : " attendu"));
        };
        switch (e.builtin) {
        case Keyword::ABS:
            if (!isNumeric(t)) return wrong("ENTIER ou REEL");
            return t;
        case Keyword::RACINE:
            if (!isNumeric(t)) return wrong("ENTIER ou REEL");
            return simple(TypeKind::Real);
        case Keyword::ENT:
            if (!isNumeric(t)) return wrong("ENTIER ou REEL");
            return simple(TypeKind::Integer);
        case Keyword::ALEA:
            if (t->kind != TypeKind::Integer) return wrong("ENTIER");
            return simple(TypeKind::Integer);
        case Keyword::LONG:
            if (!isTextual(t)) return wrong("CHAINE");
            return simple(TypeKind::Integer);
        case Keyword::SOMMET:
            if (t->kind != TypeKind::Stack) return wrong("PILE");
            return t->element;
        case Keyword::TETE:
            if (t->kind != TypeKind::Queue) return wrong("FILE");
            return t->element;
        case Keyword::PILEVIDE:
            if (t->kind != TypeKind::Stack) return wrong("PILE");
            return simple(TypeKind::Boolean);
        case Keyword::FILEVIDE:
            if (t->kind != TypeKind::Queue) return wrong("FILE");
            return simple(TypeKind::Boolean);
        default:
            fail(e.line, quoted(word) + " est une instruction prédéfinie : elle ne donne pas de valeur");
        }
    }


    const Type* binaryType(Expr& e)
    {
        const Type* l = expr(*e.operands[0]);
        const Type* r = expr(*e.operands[1]);
        const std::string op = quoted(opName(e.op));
        auto wrong = [&]() -> const Type* {
            fail(e.line, "opérateur " + op + " entre " + typeName(l) + " et " + typeName(r) + " impossible");
        };
        switch (e.op) {
        case Op::Or:
        case Op::And:
            if (l->kind != TypeKind::Boolean || r->kind != TypeKind::Boolean) return wrong();
            return l;
        case Op::Equal:
        case Op::NotEqual:
            if ((isNumeric(l) && isNumeric(r)) || (isTextual(l) && isTextual(r)) ||
                (l->kind == TypeKind::Boolean && r->kind == TypeKind::Boolean))
                return simple(TypeKind::Boolean);
            if ((l->kind == TypeKind::Pointer || l->kind == TypeKind::Nil) &&
                (r->kind == TypeKind::Pointer || r->kind == TypeKind::Nil) &&
                (l->kind == TypeKind::Nil || r->kind == TypeKind::Nil || sameType(l, r)))
                return simple(TypeKind::Boolean);
            return wrong();
        case Op::Less: case Op::LessEqual: case Op::Greater: case Op::GreaterEqual:
            if ((isNumeric(l) && isNumeric(r)) || (isTextual(l) && isTextual(r)))
                return simple(TypeKind::Boolean);
            return wrong();
        case Op::Add:
            if (isTextual(l) && isTextual(r))
                return simple(TypeKind::String);
            [[fallthrough]];
        case Op::Sub:
        case Op::Mul:
            if (!isNumeric(l) || !isNumeric(r)) return wrong();
            return l->kind == TypeKind::Real || r->kind == TypeKind::Real ? simple(TypeKind::Real) : l;
        case Op::Divide:
            if (!isNumeric(l) || !isNumeric(r)) return wrong();
            return simple(TypeKind::Real);
        case Op::IntDiv:
        case Op::Mod:
            if (l->kind != TypeKind::Integer || r->kind != TypeKind::Integer)
                fail(e.line, "opérateur " + op + " entre " + typeName(l) + " et " + typeName(r) +
                                 " : il demande deux ENTIER");
            return l;
        default:
            return wrong();
        }
    }
};

} // namespace

CheckResult check(std::unique_ptr<Program> program, std::string source)
{
    CheckResult r;
    auto out = std::make_unique<CheckedProgram>();
    out->program = std::move(program);
    out->source = std::move(source);
    try {
        Checker c(*out);
        c.source_ = &out->source;
        c.run();
    } catch (const CheckFailure& f) {
        r.error = f.diagnostic;
        return r;
    }
    r.program = std::move(out);
    return r;
}

} // namespace orvo
