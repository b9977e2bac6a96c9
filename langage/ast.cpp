#include "ast.h"

namespace orvo {

const char* opName(Op op)
{
    switch (op) {
    case Op::None: return "?";
    case Op::Or: return "OU";
    case Op::And: return "ET";
    case Op::Not: return "NON";
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::Less: return "<";
    case Op::LessEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterEqual: return ">=";
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Divide: return "/";
    case Op::IntDiv: return "DIV";
    case Op::Mod: return "MOD";
    case Op::Negate: return "-";
    }
    return "?";
}

namespace {

class Dumper {
public:
    std::string out;

    void program(const Program& p)
    {
        out += "(algorithme";
        if (p.hasSoit)
            decls(p.decls);
        out += " (debut";
        block(p.body);
        out += ")";
        for (const Module& m : p.modules)
            module(m);
        out += ")\n";
    }

private:
    void decls(const std::vector<Decl>& ds)
    {
        out += " (soit";
        for (const Decl& d : ds)
            decl(d);
        out += ")";
    }

    void decl(const Decl& d)
    {
        out += d.kind == DeclKind::Type ? " (type" : " (var";
        for (const NameRef& n : d.names)
            out += " " + n.text;
        out += " :";
        type(*d.type);
        out += ")";
    }

    void type(const TypeExpr& t)
    {
        switch (t.kind) {
        case TypeExprKind::Simple: out += " "; out += keywordName(t.simple); break;
        case TypeExprKind::Named: out += " " + t.name; break;
        case TypeExprKind::Array:
            out += " (tableau";
            for (const Bound& b : t.bounds)
                out += " " + b.lowText + ".." + b.highText;
            type(*t.element);
            out += ")";
            break;
        case TypeExprKind::Structure:
            out += " (structure";
            for (const Decl& d : t.fields)
                decl(d);
            out += ")";
            break;
        case TypeExprKind::Pointer: out += " (pointeur"; type(*t.element); out += ")"; break;
        case TypeExprKind::Stack: out += " (pile"; type(*t.element); out += ")"; break;
        case TypeExprKind::Queue: out += " (file"; type(*t.element); out += ")"; break;
        }
    }

    void module(const Module& m)
    {
        out += m.isFunction ? " (fonction " : " (action ";
        out += m.name;
        out += " (parametres";
        for (const ParamGroup& g : m.params) {
            out += g.byRef ? " (var" : " (valeur";
            for (const NameRef& n : g.names)
                out += " " + n.text;
            out += " :";
            type(*g.type);
            out += ")";
        }
        out += ")";
        if (m.isFunction) {
            out += " (resultat";
            type(*m.result);
            out += ")";
        }
        if (m.hasSoit)
            decls(m.decls);
        out += " (debut";
        block(m.body);
        out += "))";
    }

    void block(const Block& b)
    {
        for (const StmtPtr& s : b)
            stmt(*s);
    }

    void exprs(const std::vector<ExprPtr>& es, std::size_t from = 0)
    {
        for (std::size_t i = from; i < es.size(); ++i)
            expr(*es[i]);
    }

    void stmt(const Stmt& s)
    {
        switch (s.kind) {
        case StmtKind::Assign: out += " (:="; exprs(s.exprs); out += ")"; break;
        case StmtKind::If:
            out += " (si";
            expr(*s.exprs[0]);
            out += " (alors";
            block(s.body);
            out += ")";
            if (s.hasElse) {
                out += " (sinon";
                block(s.elseBody);
                out += ")";
            }
            out += ")";
            break;
        case StmtKind::While:
            out += " (tantque";
            expr(*s.exprs[0]);
            out += " (faire";
            block(s.body);
            out += "))";
            break;
        case StmtKind::For:
            out += " (pour";
            exprs(s.exprs);
            out += s.hasStep ? "" : " (pas-implicite)";
            out += " (faire";
            block(s.body);
            out += "))";
            break;
        case StmtKind::Call:
            out += (s.withoutAppel ? " (sans-appel " : " (appel ") + s.name;
            exprs(s.exprs);
            out += ")";
            break;
        case StmtKind::Read: out += " (lire"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Write: out += " (ecrire"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Push: out += " (empiler"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Pop: out += " (depiler"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Enqueue: out += " (enfiler"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Dequeue: out += " (defiler"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Allocate: out += " (allouer"; exprs(s.exprs); out += ")"; break;
        case StmtKind::Free: out += " (liberer"; exprs(s.exprs); out += ")"; break;
        }
    }

    void expr(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Integer:
        case ExprKind::Real:
        case ExprKind::String:
        case ExprKind::Name: out += " " + e.text; break;
        case ExprKind::Boolean: out += e.boolValue ? " VRAI" : " FAUX"; break;
        case ExprKind::Nil: out += " NIL"; break;
        case ExprKind::Index: out += " ([]"; exprs(e.operands); out += ")"; break;
        case ExprKind::Field: out += " (."; exprs(e.operands); out += " " + e.text + ")"; break;
        case ExprKind::Deref: out += " (^"; exprs(e.operands); out += ")"; break;
        case ExprKind::Call: out += " (appel " + e.text; exprs(e.operands); out += ")"; break;
        case ExprKind::Builtin:
            out += " (";
            out += keywordName(e.builtin);
            exprs(e.operands);
            out += ")";
            break;
        case ExprKind::Unary:
            out += e.op == Op::Negate ? " (neg" : " (NON";
            exprs(e.operands);
            out += ")";
            break;
        case ExprKind::Binary:
            out += " (";
            out += opName(e.op);
            exprs(e.operands);
            out += ")";
            break;
        }
    }
};

} // namespace

std::string dumpTree(const Program& program)
{
    Dumper d;
    d.program(program);
    return d.out;
}

} // namespace orvo
