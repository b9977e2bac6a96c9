/*
 * Turns a checked program into trees of executable nodes, with one ModuleCode for each module plus
 * one for the main algorithm. Compiler::run first creates the code of every module (frame size,
 * plain-frame data, kept cells, memory layout) and registers it in codes_, and only then compiles
 * the bodies, so a call can find any module whatever the order of the text. With shortcuts on,
 * operands that are literals, module variables or simple array elements on the statement's line
 * are classified into operand kinds, and withKind/withKinds turn those kinds into template
 * instances. Fixed shapes such as swaps, accumulations and one-test ENTIER functions are folded
 * into dedicated nodes. The members line_, current_ and value_ carry the current statement's line,
 * module and assigned value between the helpers.
 */
#include "nodes.h"

#include <algorithm>
#include <map>
#include <optional>

namespace orvo {

namespace {

using namespace nodes;

// f(K), K the kind k as a constant: the nodes that read operands in place are instantiated per
// kind of each operand, so that no kind is tested when they run.
template <typename F>
auto withKind(IntOperand::Kind k, F&& f)
{
    using K = IntOperand;
    // The template lambda turns the runtime kind C into a std::integral_constant, so f can read it
    // as a compile-time value through decltype(k)::value.
    auto as = [&]<K::Kind C>() { return f(std::integral_constant<K::Kind, C>{}); };
    switch (k) {
    case K::Constant: return as.template operator()<K::Constant>();
    case K::Local: return as.template operator()<K::Local>();
    case K::LocalPlus: return as.template operator()<K::LocalPlus>();
    case K::Element: return as.template operator()<K::Element>();
    case K::Pair: return as.template operator()<K::Pair>();
    // ByNode and any kind not listed above share the general instance that reads the operand
    // through its node.
    default: return as.template operator()<K::ByNode>();
    }
}

// Same dispatch for REEL operands: Constant, Local and Element get their own instances, and every
// other kind falls to ByNode.
template <typename F>
auto withKind(RealOperand::Kind k, F&& f)
{
    using K = RealOperand;
    switch (k) {
    case K::Constant: return f(std::integral_constant<K::Kind, K::Constant>{});
    case K::Local: return f(std::integral_constant<K::Kind, K::Local>{});
    case K::Element: return f(std::integral_constant<K::Kind, K::Element>{});
    default: return f(std::integral_constant<K::Kind, K::ByNode>{});
    }
}

// BOOLEEN operands have no Constant case here: literals and every shape other than Local and
// Element are read through their node.
template <typename F>
auto withKind(BoolOperand::Kind k, F&& f)
{
    using K = BoolOperand;
    switch (k) {
    case K::Local: return f(std::integral_constant<K::Kind, K::Local>{});
    case K::Element: return f(std::integral_constant<K::Kind, K::Element>{});
    default: return f(std::integral_constant<K::Kind, K::ByNode>{});
    }
}

// f(K), K a CAR operand's kind as a constant.
template <typename F>
auto withKind(CharOperand::Kind k, F&& f)
{
    using K = CharOperand;
    // Only Constant and Local get dedicated instances; any other CAR operand is read through its
    // node.
    switch (k) {
    case K::Constant: return f(std::integral_constant<K::Kind, K::Constant>{});
    case K::Local: return f(std::integral_constant<K::Kind, K::Local>{});
    default: return f(std::integral_constant<K::Kind, K::ByNode>{});
    }
}

// Nested dispatch that instantiates f once for every pair of kinds. The six IntOperand kinds give
// 6 × 6 = 36 instances, and the four REEL kinds give 16.
template <typename A, typename F>
auto withKinds(A a, A b, F&& f)
{
    return withKind(a, [&](auto l) { return withKind(b, [&](auto r) { return f(l, r); }); });
}

// f(N), N the number of a call's arguments as a constant when it is 0, 1 or 2, -1 otherwise.
template <typename F>
auto withArity(std::size_t n, F&& f)
{
    // Call sites pass 3 when shortcuts are off, which forces the general -1 instance whatever the
    // real argument count.
    switch (n) {
    case 0: return f(std::integral_constant<int, 0>{});
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    default: return f(std::integral_constant<int, -1>{});
    }
}

// ---- compiler ------------------------------------------------------------------------------

class Compiler {
public:
    // shortcuts selects the specialised nodes; when it is false only the general node types are
    // produced.
    Compiler(const CheckedProgram& program, CompiledProgram& out, bool shortcuts)
        : program_(program), out_(out), fast_(shortcuts)
    {
    }

    // Fills out_ in two passes: module codes and layouts first, then the bodies, which need codes_
    // complete for their calls.
    void run()
    {
        out_.main = std::make_unique<ModuleCode>();
        out_.main->info = &program_.main;
        // A frame gets at least one cell even when the main algorithm declares no variable.
        out_.main->cells = std::max<std::int64_t>(program_.main.frameCells, 1);
        // Every module's code is created before any body is compiled, so a call to a later module,
        // or a recursive call, finds its code in codes_.
        for (const ModuleInfo& m : program_.modules) {
            out_.modules.push_back(std::make_unique<ModuleCode>());
            ModuleCode& code = *out_.modules.back();
            code.info = &m;
            code.cells = std::max<std::int64_t>(m.frameCells, 1);
            // Only a function keeps a cell that records whether its result was given; a procedure
            // gets -1.
            code.resultSetSlot = m.isFunction ? m.resultSetSlot : -1;
            // plainFrame must run before keptCells, which reads code.plain, and keptCells also
            // reads code.cells set above.
            code.plain = plainFrame(m);
            // keptCells only changes the code when the frame is plain and its value parameters
            // occupy consecutive one-cell slots.
            keptCells(m, code);
            layout(m, code);
            // Keyed by the address of the ModuleInfo held in program_.modules, which is the same
            // pointer that call expressions carry in Expr::module.
            codes_[&m] = &code;
        }
        // The main algorithm is laid out like a module but gets no plain-frame or kept-cell data.
        layout(program_.main, *out_.main);
        // current_ tells assignments to a function's result which resultSetSlot to flag; the main
        // algorithm has no result.
        current_ = &program_.main;
        // The main body stays a plain list that runMain hands to runBlock; only module bodies are
        // chained through next below.
        block(program_.program->body, out_.main->body);
        for (std::size_t k = 0; k < program_.modules.size(); ++k) {
            current_ = &program_.modules[k];
            ModuleCode& code = *out_.modules[k];
            block(program_.modules[k].decl->body, code.body);
            // Chains the top-level statements of a module body; first stays null for an empty
            // body.
            for (std::size_t j = 1; j < code.body.size(); ++j)
                code.body[j - 1]->next = code.body[j].get();
            code.first = code.body.empty() ? nullptr : code.body.front().get();
            const ModuleInfo& m = program_.modules[k];
            // A function whose body is a single statement, with an ENTIER result and only ENTIER
            // value parameters, may get a precomputed IntChoice. choiceOf returns null for any
            // other body, so choice then stays empty.
            if (fast_ && code.body.size() == 1 && m.isFunction && simpleIntFunction(m))
                code.choice = choiceOf(*code.first, m.result->slot);
        }
    }

private:
    const CheckedProgram& program_;
    CompiledProgram& out_;
    const bool fast_;  // false: the general nodes only
    // The code of each module by its info, complete before any body is compiled.
    std::map<const ModuleInfo*, ModuleCode*> codes_;
    const ModuleInfo* current_ = nullptr;
    int line_ = 0;  // the line of the statement or expression being compiled
    const Expr* value_ = nullptr;  // the value of the assignment being compiled

    // The cells of a value of type t, computed without overflow: -1 when beyond any memory.
    static std::int64_t cellsOf(const Type* t, int depth = 0)
    {
        // Nesting deeper than 64 levels is treated like a type too large for memory.
        if (depth > 64)
            return -1;
        switch (t->kind) {
        case TypeKind::Array: {
            std::int64_t n = cellsOf(t->element, depth + 1);
            for (const Dimension& d : t->dims) {
                // An empty range (high below low) also counts as too large.
                if (d.high < d.low)
                    return -1;
                // The count is taken in unsigned arithmetic so that high - low cannot overflow:
                // 1..10 gives 10, while the full int64 range wraps around to 0 and is rejected
                // just below.
                const std::uint64_t count = static_cast<std::uint64_t>(d.high) - static_cast<std::uint64_t>(d.low) + 1;
                // A negative n carries an element that was already too large. Example: elements of
                // 3 cells over 1..10 and 0..4 give 3 × 10 × 5 = 150 cells; any product past int64
                // gives -1.
                if (n < 0 || count == 0 || count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                    __builtin_mul_overflow(n, static_cast<std::int64_t>(count), &n))
                    return -1;
            }
            return n;
        }
        case TypeKind::Structure: {
            std::int64_t n = 0;
            for (const FieldInfo& f : t->fields) {
                const std::int64_t k = cellsOf(f.type, depth + 1);
                if (k < 0 || __builtin_add_overflow(n, k, &n))
                    return -1;
            }
            // A STRUCTURE without fields still takes one cell.
            return std::max<std::int64_t>(n, 1);
        }
        default:
            // Every other kind, whether scalar, pointer, string or container, takes a single cell.
            return 1;
        }
    }

    // Each variable's end in the frame, and the first declaration too large for any memory.
    static void layout(const ModuleInfo& m, ModuleCode& code)
    {
        // Gathers every variable of the frame (parameters, locals of the SOIT, then the result)
        // and sorts them by slot.
        std::vector<const VariableInfo*> all(m.params.begin(), m.params.end());
        all.insert(all.end(), m.locals.begin(), m.locals.end());
        if (m.result)
            all.push_back(m.result);
        std::sort(all.begin(), all.end(), [](const VariableInfo* a, const VariableInfo* b) { return a->slot < b->slot; });
        std::int64_t top = 0;
        for (const VariableInfo* v : all) {
            // A VAR parameter takes one cell, the reference, whatever the size of its type.
            const std::int64_t n = v->byRef ? 1 : cellsOf(v->type);
            std::int64_t end;
            // A variable is refused when its size overflows, when the computed size disagrees with
            // the checker's type->cells, when slot + size overflows, or when the end measured in
            // bytes (cells × sizeof(Value)) would pass int64.
            if (n < 0 || n != (v->byRef ? 1 : v->type->cells) || __builtin_add_overflow(v->slot, n, &end) ||
                end > std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(sizeof(Value))) {
                // Only the first refused variable in slot order is reported, by its declaration
                // line.
                if (!code.tooLargeLine)
                    code.tooLargeLine = v->line;
                // A refused variable adds nothing to top or to ends.
                continue;
            }
            top = std::max(top, end);
            // ends lists (end cell, declaration line) pairs in slot order, one for each accepted
            // variable.
            code.ends.emplace_back(end, v->line);
        }
        // When the variables reach past the frame size the checker gave, the blame goes to the
        // variable with the highest slot.
        if (!code.tooLargeLine && top > code.cells)
            code.tooLargeLine = all.empty() ? m.debutLine : all.back()->line;
    }

    // A name is labelled with its declared spelling; any other expression with its source text,
    // where each run of blanks becomes one space and leading blanks are dropped. Example: "a  +\n
    // b" gives "a + b". Labels longer than 60 bytes are cut and end with "...".
    std::string labelOf(const Expr& e) const
    {
        if (e.kind == ExprKind::Name && e.variable)
            return e.variable->name;
        std::string s;
        bool blank = false;
        for (char ch : std::string_view(program_.source).substr(e.begin, e.end - e.begin)) {
            if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                blank = true;
                continue;
            }
            // A space is added only before a following character, so blanks at the end of the text
            // never leave a trailing space.
            if (blank && !s.empty())
                s += ' ';
            blank = false;
            s += ch;
        }
        if (s.size() > 60) {
            std::size_t n = 60;
            // Backs off over UTF-8 continuation bytes (10xxxxxx) so the cut falls on the start of
            // a character and never splits one.
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
                --n;
            s = s.substr(0, n) + "...";
        }
        return s;
    }

    // Every node built this way takes the expression's type unless t is given, and its text and
    // quoted label for messages.
    template <typename T>
    std::unique_ptr<T> make(const Expr& e, const Type* t = nullptr)
    {
        auto n = std::make_unique<T>();
        n->type = t ? t : e.type;
        n->text = labelOf(e);
        n->label = quoted(n->text);
        return n;
    }

    // An expression converted, when needed, to the type expected where it goes.
    NodePtr converted(const Expr& e, const Type* to)
    {
        // ENTIER going into a REEL place is widened by IntToReal, and CAR going into a CHAINE by
        // CharToString; every other pair is left as compiled.
        NodePtr n = expr(e);
        if (to->kind == TypeKind::Real && e.type->kind == TypeKind::Integer) {
            auto w = make<IntToReal>(e, to);
            w->inner = std::move(n);
            return w;
        }
        if (to->kind == TypeKind::String && e.type->kind == TypeKind::Char) {
            auto w = make<CharToString>(e, to);
            w->inner = std::move(n);
            return w;
        }
        return n;
    }

    // An expression; one written on a later line than what holds it reports its faults there.
    NodePtr expr(const Expr& e)
    {
        // On the current line no wrapper is needed. Otherwise line_ is switched to the
        // expression's own line while its subtree compiles, so the nested shortcut tests compare
        // against that line, and it is restored afterwards.
        if (e.line == line_)
            return exprHere(e);
        const int outer = line_;
        line_ = e.line;
        NodePtr inner = exprHere(e);
        line_ = outer;
        // The OnLine wrapper copies type, text and label so that the node holding it sees the same
        // expression as without it.
        auto n = std::make_unique<OnLine>();
        n->type = inner->type;
        n->text = inner->text;
        n->label = inner->label;
        n->line = e.line;
        n->inner = std::move(inner);
        return n;
    }

    NodePtr exprHere(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Integer: { auto n = make<IntLit>(e); n->value = e.intValue; return n; }
        case ExprKind::Real: { auto n = make<RealLit>(e); n->value = e.realValue; return n; }
        case ExprKind::Boolean: { auto n = make<BoolLit>(e); n->value = e.boolValue; return n; }
        case ExprKind::String:
            // A string literal the checker typed as CAR becomes a CharLit of its first byte; any
            // other string literal becomes a constant string object.
            if (e.type->kind == TypeKind::Char) {
                auto n = make<CharLit>(e);
                n->value = e.stringValue[0];
                return n;
            } else {
                auto n = make<ConstValue>(e);
                n->value.tag = Tag::Str;
                n->value.u.s = StrObj::of(e.stringValue);
                return n;
            }
        case ExprKind::Nil: { auto n = make<ConstValue>(e); n->value = Value::nil(); return n; }
        case ExprKind::Name: return name(e);
        case ExprKind::Index: return index(e);
        case ExprKind::Field: {
            // A field chain on the statement's line may become one CellPlace or PointerField;
            // otherwise one FieldNode per level.
            if (NodePtr n = cellPlace(e))
                return n;
            auto n = make<FieldNode>(e);
            // placeOrTemp lets a field be taken from a value that is not a place, such as a call's
            // result, through a temporary.
            n->base = placeOrTemp(*e.operands[0]);
            const FieldInfo& f = e.operands[0]->type->fields[static_cast<std::size_t>(e.fieldIndex)];
            n->offset = f.offset;
            n->name = f.name;
            return n;
        }
        case ExprKind::Deref: {
            auto n = make<DerefNode>(e);
            n->base = expr(*e.operands[0]);
            return n;
        }
        case ExprKind::Call:
            // The node type is chosen by the number of arguments; with shortcuts off, 3 selects
            // the general -1 instance.
            return withArity(fast_ ? e.operands.size() : 3, [&](auto k) -> NodePtr {
                auto n = make<CallNode<decltype(k)::value>>(e);
                n->call.module = codes_.at(e.module);
                n->call.line = e.line;
                n->call.resultSlot = e.module->result->slot;
                // Arguments are matched to the callee's parameters by position.
                arguments(*e.module, e.operands, n->call.args);
                return n;
            });
        case ExprKind::Builtin: return builtin(e);
        case ExprKind::Unary: {
            if (e.op == Op::Not) {
                // The operand is compiled first so that its node exists when boolOperand decides
                // how NOT reads it; a ByNode read goes through that node.
                NodePtr inner = expr(*e.operands[0]);
                const BoolOperand in = boolOperand(*e.operands[0], inner.get());
                return withKind(in.kind, [&](auto k) -> NodePtr {
                    auto n = make<NotNode<decltype(k)::value>>(e);
                    n->inner = std::move(inner);
                    n->in = in;
                    return n;
                });
            }
            // Unary minus is split on the result type: ENTIER gets NegInt, and every other type
            // gets NegReal.
            if (e.type->kind == TypeKind::Integer) {
                auto n = make<NegInt>(e);
                n->inner = expr(*e.operands[0]);
                return n;
            }
            auto n = make<NegReal>(e);
            n->inner = expr(*e.operands[0]);
            return n;
        }
        case ExprKind::Binary: return binary(e);
        }
        // Reached only for an expression kind not listed above, which yields null.
        return nullptr;
    }

    // A frame of ENTIER, REEL, BOOLEEN and CAR values only: giving it back only resets tags.
    static bool plainFrame(const ModuleInfo& m)
    {
        // True only when the result, every parameter and every local is ENTIER, REEL, BOOLEEN or
        // CAR; a single VAR parameter makes the frame not plain.
        auto plainType = [](const Type* t) {
            return t->kind == TypeKind::Integer || t->kind == TypeKind::Real || t->kind == TypeKind::Boolean ||
                   t->kind == TypeKind::Char;
        };
        if (m.result && !plainType(m.result->type))
            return false;
        for (const VariableInfo* p : m.params)
            if (p->byRef || !plainType(p->type))
                return false;
        for (const VariableInfo* v : m.locals)
            if (!plainType(v->type))
                return false;
        return true;
    }

    // The value parameters of a plain frame, when their cells follow one another.
    static void keptCells(const ModuleInfo& m, ModuleCode& code)
    {
        // Applies only to plain frames with at least one parameter, and leaves keepFrom and keepTo
        // as they were otherwise.
        if (!code.plain || m.params.empty())
            return;
        const std::int64_t first = m.params.front()->slot;
        for (std::size_t k = 0; k < m.params.size(); ++k)
            if (m.params[k]->slot != first + static_cast<std::int64_t>(k) || m.params[k]->type->cells != 1)
                return;
        code.keepFrom = first;
        code.keepTo = first + static_cast<std::int64_t>(m.params.size());
        std::vector<std::int64_t> reset;
        // reset lists every frame cell outside the kept range, in order.
        for (std::int64_t k = 0; k < code.cells; ++k)
            if (k < code.keepFrom || k >= code.keepTo)
                reset.push_back(k);
        // With at most three cells to reset, resetA, resetB and resetC name the first, middle and
        // last of them, repeating when there are fewer. Example: cells 0 and 1 give A = 0 and B =
        // C = 1; no cell at all gives zeros.
        if (reset.size() <= 3) {
            code.resetA = reset.empty() ? 0 : reset.front();
            code.resetB = reset.empty() ? 0 : reset[reset.size() / 2];
            code.resetC = reset.empty() ? 0 : reset.back();
        }
    }

    // The body `SI v OP k ALORS R := a SINON R := b FINSI` of a function, R its result, read off
    // its compiled nodes; nullptr for any other body.
    static std::unique_ptr<IntChoice> choiceOf(StmtNode& only, std::int64_t resultSlot)
    {
        // Each rangeOf tries one comparison operator; the || chain stops at the first match, which
        // also fills q and thenInside.
        auto q = std::make_unique<IntChoice>();
        bool thenInside = true;
        if (!(rangeOf<Op::Equal>(only, *q, thenInside) || rangeOf<Op::NotEqual>(only, *q, thenInside) ||
              rangeOf<Op::Less>(only, *q, thenInside) || rangeOf<Op::LessEqual>(only, *q, thenInside) ||
              rangeOf<Op::Greater>(only, *q, thenInside) || rangeOf<Op::GreaterEqual>(only, *q, thenInside)))
            return nullptr;
        // rangeOf only matches an IfLocalConst, which is built as an IfNode, so its branch
        // pointers can be read here.
        const auto& n = static_cast<const IfNode&>(only);
        IntChoice::Branch yes, no;
        // Each branch must be one statement that assigns the function's result; otherwise there is
        // no choice.
        if (!branchOf(n.thenOne, resultSlot, yes) || !branchOf(n.otherwiseOne, resultSlot, no))
            return nullptr;
        // inside is the branch taken for values of v in [low, low + span]; outside is taken for
        // every other value.
        q->inside = thenInside ? yes : no;
        q->outside = thenInside ? no : yes;
        q->line = only.line;
        return q;
    }

    // v OP k as the range of the values of v for which one branch runs: ALORS when thenInside,
    // SINON otherwise (for <> and for a test that never holds).
    template <Op O>
    static bool rangeOf(const StmtNode& only, IntChoice& q, bool& thenInside)
    {
        // Only the node built by intTest for `local OP literal` is matched.
        const auto* n = dynamic_cast<const IfLocalConst<O>*>(&only);
        if (!n)
            return false;
        constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
        const std::int64_t k = n->k;
        std::int64_t low = lowest, high = highest;
        thenInside = true;
        // = and <> both give the single value k; for <> the range is the one that runs SINON.
        if constexpr (O == Op::Equal || O == Op::NotEqual) {
            low = high = k;
            thenInside = O == Op::Equal;
        } else if constexpr (O == Op::Less) {
            // v < lowest never holds: the range stays whole and every value runs SINON.
            if (k == lowest)
                thenInside = false;  // never holds: every value runs SINON
            else
                high = k - 1;
        } else if constexpr (O == Op::Greater) {
            if (k == highest)
                thenInside = false;
            else
                low = k + 1;
        } else if constexpr (O == Op::LessEqual) {
            // v <= k runs ALORS on [lowest, k]; the final else (>=) runs it on [k, highest].
            high = k;
        } else {
            low = k;
        }
        q.slot = n->slot;
        q.low = low;
        // span = high - low in unsigned arithmetic: the full int64 range gives 2^64 - 1, and v <=
        // 10 gives 10 - lowest.
        q.span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
        return true;
    }

    // R := a or R := a OP b, R the result, as the fast assignment nodes hold them.
    static bool branchOf(const StmtNode* s, std::int64_t resultSlot, IntChoice::Branch& b)
    {
        // A missing branch (an empty or longer block) yields no choice.
        if (!s)
            return false;
        b.line = s->line;
        if (const auto* a = dynamic_cast<const AssignLocalIntBase*>(s)) {
            // resultFlag is negative when the assignment does not set a function result, and the
            // slot must be this function's result.
            if (a->resultFlag < 0 || a->slot != resultSlot)
                return false;
            // A single-operand assignment keeps only its operand; binary stays false.
            b.left = a->source;
            return true;
        }
        const auto* a = dynamic_cast<const AssignLocalIntPair*>(s);
        if (!a || a->resultFlag < 0 || a->slot != resultSlot)
            return false;
        // The binary form keeps the operator, both operands and the value's label for messages.
        b.binary = true;
        b.op = a->op;
        b.left = a->left;
        b.right = a->right;
        b.label = &a->value->label;
        return true;
    }

    static std::unique_ptr<AssignLocalIntBase> localIntAssignment(const IntOperand& source)
    {
        // Picks the AssignLocalInt instance that matches the source operand's kind, then copies
        // the operand in.
        auto a = withKind(source.kind, [](auto k) -> std::unique_ptr<AssignLocalIntBase> {
            return std::make_unique<AssignLocalInt<decltype(k)::value>>();
        });
        a->source = source;
        return a;
    }

    static bool simpleIntFunction(const ModuleInfo& m)
    {
        // The function must return ENTIER and take only ENTIER value parameters; a function
        // without parameters qualifies.
        if (m.result->type->kind != TypeKind::Integer)
            return false;
        for (const VariableInfo* p : m.params)
            if (p->byRef || p->type->kind != TypeKind::Integer)
                return false;
        return true;
    }

    NodePtr name(const Expr& e)
    {
        const VariableInfo* v = e.variable;
        // A VAR parameter is read through the reference held in its slot; any other variable is
        // read straight from its frame cell.
        if (v->byRef) {
            auto n = make<RefVar>(e);
            n->slot = v->slot;
            return n;
        }
        auto n = make<LocalVar>(e);
        n->slot = v->slot;
        return n;
    }

    // How a container statement or read finds the PILE or FILE e, compiled into `node`.
    ContainerPlace containerPlace(const Expr& e, Node* node) const
    {
        ContainerPlace p;
        p.node = node;
        // With shortcuts, a container named by a variable is found through its slot (following the
        // reference for a VAR parameter); otherwise through its compiled node.
        if (fast_ && e.kind == ExprKind::Name) {
            p.kind = e.variable->byRef ? ContainerPlace::Ref : ContainerPlace::Local;
            p.slot = e.variable->slot;
        }
        return p;
    }

    NodePtr placeOrTemp(const Expr& e)
    {
        NodePtr n = expr(e);
        // A non-place, such as a call's result, is held in a TempPlace so that field, index and
        // container nodes can work on it like a variable.
        if (n->isPlace())
            return n;
        auto t = make<TempPlace>(e);
        t->value = std::move(n);
        return t;
    }

    NodePtr index(const Expr& e)
    {
        const Expr& base = *e.operands[0];
        // Indexing a CHAINE: base and index are compiled first, then the index's operand kind
        // picks the StringIndex instance.
        if (base.type->kind == TypeKind::String) {
            NodePtr baseNode = expr(base);
            NodePtr indexNode = expr(*e.operands[1]);
            const IntOperand ix = operand(*e.operands[1], indexNode.get());
            auto n = withKind(ix.kind, [&](auto k) -> std::unique_ptr<StringIndexBase> {
                return make<StringIndex<decltype(k)::value>>(e);
            });
            n->base = std::move(baseNode);
            n->indexNode = std::move(indexNode);
            n->index = ix;
            n->str = textOperand(base, n->base.get(), true);  // the index is read before it
            return n;
        }
        const Type* at = base.type;
        // Shortcut for a one-dimension unboxed array named by a variable on the statement's line:
        // the element node reads the slot directly, with three cases of index.
        if (fast_ && isUnboxedArray(at) && at->dims.size() == 1 && base.kind == ExprKind::Name && base.line == line_) {
            const Expr& ix = *e.operands[1];
            auto fill = [&](auto n) -> NodePtr {
                n->slot = base.variable->slot;
                n->ref = base.variable->byRef;
                n->index = expr(ix);
                n->low = at->dims[0].low;
                n->high = at->dims[0].high;
                // The element count is taken in unsigned arithmetic, as in cellsOf, so a wide
                // range cannot overflow.
                n->count = static_cast<std::uint64_t>(at->dims[0].high) - static_cast<std::uint64_t>(at->dims[0].low) + 1;
                n->baseText = labelOf(base);
                n->baseLabel = quoted(n->baseText);
                return n;
            };
            // t[i], with i a non-VAR ENTIER variable on this line, reads i from its slot.
            if (isLocalInt(ix) && ix.line == line_) {
                auto n = make<Unboxed1Local<IndexByLocal>>(e);
                n->how.slot = ix.variable->slot;
                return fill(std::move(n));
            }
            // t[i + k] or t[i - k] with a literal k; int64 min is refused because negating it for
            // the minus form overflows.
            if (ix.kind == ExprKind::Binary && (ix.op == Op::Add || ix.op == Op::Sub) && isLocalInt(*ix.operands[0]) &&
                ix.operands[1]->kind == ExprKind::Integer &&
                ix.operands[1]->intValue != std::numeric_limits<std::int64_t>::min() && ix.line == line_) {
                auto n = make<Unboxed1Local<IndexByLocalPlus>>(e);
                n->how.slot = ix.operands[0]->variable->slot;
                // k is stored with its sign: t[i - 1] keeps how.k = -1.
                n->how.k = ix.op == Op::Add ? ix.operands[1]->intValue : -ix.operands[1]->intValue;
                return fill(std::move(n));
            }
            // Any other index is computed by its own node.
            return fill(make<Unboxed1Local<IndexByNode>>(e));
        }
        // Unboxed arrays of other ranks named by a variable go to unboxedElement.
        if (fast_ && isUnboxedArray(at) && base.kind == ExprKind::Name && base.line == line_)
            return unboxedElement(e);
        // Boxed arrays named by a variable, with or without fields, may become one CellPlace.
        if (NodePtr n = cellPlace(e))
            return n;
        // Strides in elements; the array's size was checked against overflow with its declaration
        // (ModuleCode::tooLargeLine), so the products below stay in range for any array that exists.
        Indexing ix;
        ix.dims = at->dims;
        ix.strides.assign(at->dims.size(), 1);
        std::int64_t stride = 1;
        // Strides run from the last dimension to the first: dimensions 1..3 and 0..4 give strides
        // 5 and 1, and the loop leaves stride at 15, the total count. An overflowing product
        // saturates at int64 max.
        for (std::size_t k = at->dims.size(); k-- > 0;) {
            ix.strides[k] = stride;
            const std::uint64_t count = static_cast<std::uint64_t>(at->dims[k].high) - static_cast<std::uint64_t>(at->dims[k].low) + 1;
            if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                __builtin_mul_overflow(stride, static_cast<std::int64_t>(count), &stride))
                stride = std::numeric_limits<std::int64_t>::max();
        }
        ix.baseLabel = quoted(labelOf(base));
        for (std::size_t k = 1; k < e.operands.size(); ++k)
            ix.indices.push_back(expr(*e.operands[k]));
        // An unboxed array keeps its total element count, which is the last stride value computed
        // above.
        if (isUnboxedArray(at)) {
            auto n = make<UnboxedIndex>(e);
            n->base = placeOrTemp(base);
            n->count = stride;
            n->ix = std::move(ix);
            return n;
        }
        auto n = make<IndexNode>(e);
        n->base = placeOrTemp(base);
        // A boxed array keeps the size of one element in cells, to scale the element offsets.
        n->elementCells = at->element->cells;
        n->ix = std::move(ix);
        return n;
    }

    // The path of an element of an array variable or VAR parameter: strides in elements (the
    // array's size was checked with its declaration, so they stay in range for any array that
    // exists).
    void arrayPath(const Expr& e, ArrayPath& p)
    {
        const Expr& base = *e.operands[0];
        const Type* at = base.type;
        // The base must be a Name here; its slot, and whether that slot holds a reference, locate
        // the array.
        p.slot = base.variable->slot;
        p.ref = base.variable->byRef;
        p.rank = static_cast<int>(at->dims.size());
        p.baseText = labelOf(base);
        p.baseLabel = quoted(p.baseText);
        std::int64_t stride = 1;
        // Same strides as in index: dimensions 1..3 and 0..4 give 5 and 1, saturating on overflow.
        for (std::size_t k = at->dims.size(); k-- > 0;) {
            p.stride[k] = stride;
            p.low[k] = at->dims[k].low;
            p.high[k] = at->dims[k].high;
            p.count[k] = static_cast<std::uint64_t>(at->dims[k].high) - static_cast<std::uint64_t>(at->dims[k].low) + 1;
            if (p.count[k] > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                __builtin_mul_overflow(stride, static_cast<std::int64_t>(p.count[k]), &stride))
                stride = std::numeric_limits<std::int64_t>::max();
        }
        // Each index is compiled, then classified so that the path can read it in place when it is
        // a literal, a variable or a variable plus a literal.
        for (std::size_t k = 1; k < e.operands.size(); ++k) {
            p.indexNodes.push_back(expr(*e.operands[k]));
            p.index[k - 1] = operand(*e.operands[k], p.indexNodes.back().get());
        }
    }

    // Fields after a variable, or after an element of a boxed array variable, as one CellPlace;
    // fields through a pointer held by a place as one PointerField; nullptr for any other place.
    NodePtr cellPlace(const Expr& e)
    {
        // Only on the statement's line, where these nodes report their faults; each level of the
        // chain must be on that line too.
        if (!fast_ || e.line != line_)
            return nullptr;
        std::vector<const FieldInfo*> fields;
        const Expr* x = &e;
        // Fields are collected from the outermost inward, so the last one in source order comes
        // first.
        while (x->kind == ExprKind::Field) {
            fields.push_back(&x->operands[0]->type->fields[static_cast<std::size_t>(x->fieldIndex)]);
            x = x->operands[0].get();
            if (x->line != line_)
                return nullptr;
        }
        // A pointer followed by fields: a variable pointer is read from its slot, possibly through
        // a reference; any other pointer expression must compile to a place.
        if (x->kind == ExprKind::Deref && !fields.empty()) {
            const Expr* pointer = x->operands[0].get();
            if (x->line != line_)
                return nullptr;
            std::unique_ptr<PointerField> n;
            if (pointer->kind == ExprKind::Name && pointer->variable && pointer->line == line_) {
                if (pointer->variable->byRef)
                    n = make<PointerFieldAs<PointerFrom::Ref>>(e);
                else
                    n = make<PointerFieldAs<PointerFrom::Local>>(e);
                n->slot = pointer->variable->slot;
            } else {
                NodePtr place = expr(*pointer);
                if (!place->isPlace())
                    return nullptr;
                n = make<PointerFieldAs<PointerFrom::Place>>(e);
                n->pointer = std::move(place);
            }
            n->pointerText = labelOf(*pointer);
            n->pointerLabel = quoted(n->pointerText);
            // Walking backwards restores source order: p^.a.b sums the offsets of a and b and
            // builds the suffix ".a.b".
            for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
                n->offset += (*f)->offset;
                n->suffix += "." + (*f)->name;
            }
            return n;
        }
        const Expr* root = x;
        // An indexed root must be a boxed array named by a variable on this line.
        if (x->kind == ExprKind::Index) {
            root = x->operands[0].get();
            if (root->kind != ExprKind::Name || root->line != line_ || root->type->kind != TypeKind::Array ||
                isUnboxedArray(root->type))
                return nullptr;
        } else if (x->kind != ExprKind::Name || fields.empty()) {
            return nullptr;
        }
        ArrayPath path;
        if (x->kind == ExprKind::Index)
            arrayPath(*x, path);
        using Made = std::unique_ptr<CellPlace>;
        Made n;
        // An index read in place without any effect lets the cell be found without a call.
        const IntOperand::Kind kind = path.rank == 1 ? path.index[0].kind : IntOperand::ByNode;
        if (path.rank == 0)
            n = make<CellPlaceAs<Indices::None>>(e);
        else if (kind == IntOperand::Local)
            n = make<CellPlaceAs<Indices::One, IntOperand::Local>>(e);
        else if (kind == IntOperand::LocalPlus)
            n = make<CellPlaceAs<Indices::One, IntOperand::LocalPlus>>(e);
        else if (kind == IntOperand::Constant)
            n = make<CellPlaceAs<Indices::One, IntOperand::Constant>>(e);
        else
            n = make<CellPlaceAs<Indices::Any>>(e);
        if (x->kind == ExprKind::Index) {
            // arrayPath's strides count elements; multiplying by the element's cells turns them
            // into cell strides, saturating on overflow.
            const std::int64_t cells = root->type->element->cells;
            for (int d = 0; d < path.rank; ++d)
                if (__builtin_mul_overflow(path.stride[d], cells, &path.stride[d]))
                    path.stride[d] = std::numeric_limits<std::int64_t>::max();
            n->path = std::move(path);
        } else {
            n->path.slot = root->variable->slot;
            n->path.ref = root->variable->byRef;
            n->path.baseText = labelOf(*root);
            n->path.baseLabel = quoted(n->path.baseText);
        }
        for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
            n->offset += (*f)->offset;
            n->suffix += "." + (*f)->name;
        }
        // fixed is the cell reached without indices: slot + offset for a variable (slot 4 and
        // offset 2 give 6), only the offset when the slot holds a reference.
        n->fixed = n->path.ref ? n->offset : n->path.slot + n->offset;
        return n;
    }

    NodePtr unboxedElement(const Expr& e)
    {
        ArrayPath path;
        arrayPath(e, path);
        std::unique_ptr<UnboxedElement> n;
        using Made = std::unique_ptr<UnboxedElement>;
        // Ranks one and two get instances for their index kinds; other ranks use the general
        // UnboxedElementAs<>.
        if (path.rank == 1)
            n = withKind(path.index[0].kind, [&](auto k) -> Made { return make<UnboxedElementAs<decltype(k)::value>>(e); });
        else if (path.rank == 2)
            n = withKinds(path.index[0].kind, path.index[1].kind, [&](auto k0, auto k1) -> Made {
                return make<UnboxedElementAs<decltype(k0)::value, decltype(k1)::value>>(e);
            });
        else
            n = make<UnboxedElementAs<>>(e);
        n->path = std::move(path);
        n->elements = 1;
        // elements is the product of the dimension counts: 1..3 by 0..4 gives 15.
        for (const Dimension& d : e.operands[0]->type->dims)
            n->elements *= d.high - d.low + 1;
        return n;
    }

    NodePtr builtin(const Expr& e)
    {
        // Every builtin handled here reads its first operand.
        const Expr& a = *e.operands[0];
        switch (e.builtin) {
        case Keyword::ABS:
            // ABS keeps the operand's numeric kind: AbsInt for ENTIER, AbsReal otherwise.
            if (e.type->kind == TypeKind::Integer) {
                auto n = make<AbsInt>(e);
                n->arg = expr(a);
                return n;
            } else {
                auto n = make<AbsReal>(e);
                n->arg = expr(a);
                return n;
            }
        case Keyword::RACINE: { auto n = make<Sqrt>(e); n->arg = expr(a); return n; }
        case Keyword::ENT: { auto n = make<Trunc>(e); n->arg = expr(a); return n; }
        case Keyword::ALEA: { auto n = make<Alea>(e); n->arg = expr(a); return n; }
        case Keyword::LONG: {
            auto n = make<Length>(e);
            n->arg = expr(a);
            // LONG reads its string in place when textOperand allows it; nothing is evaluated
            // after it.
            n->str = textOperand(a, n->arg.get(), true);
            return n;
        }
        default: {
            // Every other builtin is a container read: SOMMET and PILEVIDE work on a stack, and
            // PILEVIDE and FILEVIDE are emptiness tests.
            auto n = make<ContainerRead>(e);
            n->container = placeOrTemp(a);
            n->place = containerPlace(a, n->container.get());
            n->stack = e.builtin == Keyword::SOMMET || e.builtin == Keyword::PILEVIDE;
            n->emptyTest = e.builtin == Keyword::PILEVIDE || e.builtin == Keyword::FILEVIDE;
            // A read in place is only chosen with shortcuts, never for the empty tests, and only
            // for result types that isWordKind rejects.
            n->inPlace = fast_ && !n->emptyTest && !isWordKind(e.type->kind);
            return n;
        }
        }
    }

    template <template <Op> class N>
    NodePtr byOp(Op op, const Expr& e)
    {
        NodePtr n;
        switch (op) {
        case Op::Add: n = make<N<Op::Add>>(e); break;
        case Op::Sub: n = make<N<Op::Sub>>(e); break;
        case Op::Mul: n = make<N<Op::Mul>>(e); break;
        case Op::IntDiv: n = make<N<Op::IntDiv>>(e); break;
        case Op::Divide: n = make<N<Op::Divide>>(e); break;
        default: n = make<N<Op::Mod>>(e); break;
        }
        return n;
    }

    template <typename T>
    NodePtr pair(std::unique_ptr<T> n, const Expr& e)
    {
        n->left = expr(*e.operands[0]);
        n->right = expr(*e.operands[1]);
        return n;
    }

    // How the CAR or CHAINE e, compiled into `node`, is read; `last` when nothing that could
    // change its string is evaluated after it. A place is read in its cell only on the statement's
    // line, where the node would report its missing value.
    TextOperand textOperand(const Expr& e, Node* node, bool last) const
    {
        // The string is read in place only with shortcuts, when last holds, on the statement's
        // line, for a CHAINE that compiled to a place.
        TextOperand o;
        o.node = node;
        if (!fast_ || !last || e.line != line_ || e.type->kind != TypeKind::String || !node->isPlace())
            return o;
        // A non-VAR variable is read from its slot; any other place (element, field, VAR
        // parameter) through its place node.
        if (e.kind == ExprKind::Name && !e.variable->byRef) {
            o.kind = TextOperand::Local;
            o.slot = e.variable->slot;
        } else {
            o.kind = TextOperand::Place;
        }
        return o;
    }

    NodePtr textPair(std::unique_ptr<TextPair> n, const Expr& e)
    {
        const Expr& l = *e.operands[0];
        const Expr& r = *e.operands[1];
        n->left = expr(l);
        n->right = expr(r);
        // The left string may be read in place only when the right side makes no call, since a
        // call could change it through a VAR parameter after it was read.
        n->l = textOperand(l, n->left.get(), !hasCall(r));
        n->rr = textOperand(r, n->right.get(), true);
        return n;
    }

    // How the expression e, compiled into `node` and read as a CAR, can be read in place.
    CharOperand charOperand(const Expr& e, Node* node) const
    {
        CharOperand o;
        o.node = node;
        if (!fast_ || e.line != line_ || e.type->kind != TypeKind::Char)
            return o;
        // A one-character literal is read as a constant, and a non-VAR variable from its slot;
        // anything else goes through its node.
        if (e.kind == ExprKind::String && e.stringValue.size() == 1) {
            o.kind = CharOperand::Constant;
            o.k = e.stringValue[0];
        } else if (e.kind == ExprKind::Name && !e.variable->byRef) {
            o.kind = CharOperand::Local;
            o.slot = e.variable->slot;
        }
        return o;
    }

    NodePtr charComparison(const Expr& e)
    {
        return operandPair(e, &Compiler::charOperand, [&](auto l, auto r) -> std::unique_ptr<CharOperandPair> {
            constexpr CharOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
            // Any operator not listed falls to the >= instance.
            switch (e.op) {
            case Op::Equal: return make<CmpChar<Op::Equal, L, R>>(e);
            case Op::NotEqual: return make<CmpChar<Op::NotEqual, L, R>>(e);
            case Op::Less: return make<CmpChar<Op::Less, L, R>>(e);
            case Op::LessEqual: return make<CmpChar<Op::LessEqual, L, R>>(e);
            case Op::Greater: return make<CmpChar<Op::Greater, L, R>>(e);
            default: return make<CmpChar<Op::GreaterEqual, L, R>>(e);
            }
        });
    }

    NodePtr binary(const Expr& e)
    {
        const Expr& l = *e.operands[0];
        const Expr& r = *e.operands[1];
        const TypeKind lk = l.type->kind, rk = r.type->kind;
        switch (e.op) {
        case Op::And:
            // ET and OU classify both operands as BOOLEEN reads and pick the instance for the pair
            // of kinds.
            return operandPair(e, &Compiler::boolOperand, [&](auto l, auto r) -> std::unique_ptr<BoolOperandPair> {
                return make<AndNode<decltype(l)::value, decltype(r)::value>>(e);
            });
        case Op::Or:
            return operandPair(e, &Compiler::boolOperand, [&](auto l, auto r) -> std::unique_ptr<BoolOperandPair> {
                return make<OrNode<decltype(l)::value, decltype(r)::value>>(e);
            });
        case Op::Equal: case Op::NotEqual: case Op::Less: case Op::LessEqual: case Op::Greater:
        case Op::GreaterEqual:
            return comparison(e, lk, rk);
        case Op::Add:
            // + on textual operands concatenates; on numbers it goes on to the arithmetic cases
            // below.
            if (isTextual(l.type))
                return textPair(make<Concat>(e), e);
            [[fallthrough]];
        case Op::Sub: case Op::Mul:
            // The result type decides: ENTIER arithmetic, or REEL when either operand is REEL.
            if (e.type->kind == TypeKind::Integer)
                return intBinary(e);
            return realBinary(e);
        case Op::Divide: return realBinary(e);
        case Op::IntDiv: case Op::Mod: {
            // A positive literal divisor gets a ConstDivisor prepared once, and only the dividend
            // is classified.
            if (fast_ && r.kind == ExprKind::Integer && r.intValue > 0) {
                NodePtr leftNode = expr(l);
                const IntOperand left = operand(l, leftNode.get());
                std::unique_ptr<IntByDivisor> n = withKind(left.kind, [&](auto k) -> std::unique_ptr<IntByDivisor> {
                    if (e.op == Op::Mod)
                        return make<IntByPositiveConst<Op::Mod, decltype(k)::value>>(e);
                    return make<IntByPositiveConst<Op::IntDiv, decltype(k)::value>>(e);
                });
                n->leftNode = std::move(leftNode);
                n->left = left;
                n->divisor = ConstDivisor(r.intValue);
                return n;
            }
            // Other literal divisors, except 0 and -1, use constant nodes; a module variable on
            // this line takes the localConst form.
            if (fast_ && r.kind == ExprKind::Integer && r.intValue != 0 && r.intValue != -1) {
                if (isLocalInt(l) && l.line == line_)
                    return localConst<IntLocalConst>(e);
                if (e.op == Op::Mod) {
                    auto n = make<IntByConst<Op::Mod>>(e);
                    n->left = expr(l);
                    n->k = r.intValue;
                    return n;
                }
                auto n = make<IntByConst<Op::IntDiv>>(e);
                n->left = expr(l);
                n->k = r.intValue;
                return n;
            }
            // Divisors 0 and -1, and divisors that are not literals, keep the general ENTIER
            // nodes.
            return intBinary(e);
        }
        default: break;
        }
        // Reached only for an operator not handled above.
        return nullptr;
    }

    // v + k or v - k with v an ENTIER variable of the module and k a literal.
    static bool localPlus(const Expr& e, std::int64_t& slot, std::int64_t& k)
    {
        // int64 min is refused because the minus form negates it: i - 3 gives k = -3.
        if (e.kind != ExprKind::Binary || (e.op != Op::Add && e.op != Op::Sub) || !isLocalInt(*e.operands[0]) ||
            e.operands[1]->kind != ExprKind::Integer || e.operands[1]->intValue == std::numeric_limits<std::int64_t>::min())
            return false;
        slot = e.operands[0]->variable->slot;
        k = e.op == Op::Add ? e.operands[1]->intValue : -e.operands[1]->intValue;
        return true;
    }

    // How the ENTIER expression e, compiled into `node`, can be read in place.
    IntOperand operand(const Expr& e, Node* node) const
    {
        IntOperand o;
        o.node = node;
        // Without shortcuts, for non-ENTIER values, or off the statement's line, the operand stays
        // ByNode and is read through node.
        if (!fast_ || e.type->kind != TypeKind::Integer || e.line != line_)
            return o;
        // Tried in order: literal, variable, variable plus or minus a literal, a pair of
        // variables, then an array element.
        if (e.kind == ExprKind::Integer) {
            o.kind = IntOperand::Constant;
            o.k = e.intValue;
        } else if (isLocalInt(e)) {
            o.kind = IntOperand::Local;
            o.slot = e.variable->slot;
        } else if (localPlus(e, o.slot, o.k)) {
            o.kind = IntOperand::LocalPlus;
        } else if (e.kind == ExprKind::Binary && (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul) &&
                   isLocalInt(*e.operands[0]) && isLocalInt(*e.operands[1])) {
            // A Pair keeps the left variable's slot in slot and the right variable's slot in
            // index.
            o.kind = IntOperand::Pair;
            o.op = e.op;
            o.slot = e.operands[0]->variable->slot;
            o.index = e.operands[1]->variable->slot;
        } else {
            return elementOperand(e, TypeKind::Integer, node);
        }
        return o;
    }

    // t[v] or t[v + k] with t an unboxed one-dimension array of elements of kind `kind`, held by
    // the module or reached through a VAR parameter, v an ENTIER variable of the module, all on
    // the statement's line: an Element operand; anything else: read by its node.
    IntOperand elementOperand(const Expr& e, TypeKind kind, Node* node) const
    {
        IntOperand o;
        o.node = node;
        // Anything other than a single index gives back the ByNode operand.
        if (e.kind != ExprKind::Index || e.operands.size() != 2)
            return o;
        const Expr& base = *e.operands[0];
        const Expr& ix = *e.operands[1];
        if (base.kind != ExprKind::Name || !isUnboxedArray(base.type) || base.type->element->kind != kind ||
            base.type->dims.size() != 1 || ix.line != line_)
            return o;
        // t[i] keeps k = 0; t[i ± k] keeps i's slot in index and the signed k.
        if (isLocalInt(ix)) {
            o.index = ix.variable->slot;
            o.k = 0;
        } else if (!localPlus(ix, o.index, o.k)) {
            return o;
        }
        o.kind = IntOperand::Element;
        o.slot = base.variable->slot;
        // ref tells that the array's slot holds a reference (a VAR parameter).
        o.ref = base.variable->byRef;
        o.low = base.type->dims[0].low;
        // The dimension's element count, computed unsigned as elsewhere.
        o.count = static_cast<std::uint64_t>(base.type->dims[0].high) - static_cast<std::uint64_t>(o.low) + 1;
        return o;
    }

    static bool hasCall(const Expr& e)
    {
        // Searches the whole subtree, skipping null operands.
        if (e.kind == ExprKind::Call)
            return true;
        for (const ExprPtr& o : e.operands)
            if (o && hasCall(*o))
                return true;
        return false;
    }

    static bool isLocalInt(const Expr& e)
    {
        // A non-VAR ENTIER variable of the module, readable straight from its frame slot.
        return e.kind == ExprKind::Name && !e.variable->byRef && e.type->kind == TypeKind::Integer;
    }

    // v OP k, v a variable of the module on the operation's line (the node reports its missing
    // value there), k a literal.
    template <template <Op> class N>
    NodePtr localConst(const Expr& e)
    {
        // Every instance takes the variable's slot, the literal and the variable's quoted name for
        // messages.
        auto fill = [&](auto n) -> NodePtr {
            n->slot = e.operands[0]->variable->slot;
            n->k = e.operands[1]->intValue;
            n->leftLabel = quoted(e.operands[0]->variable->name);
            return n;
        };
        switch (e.op) {
        case Op::Add: return fill(make<N<Op::Add>>(e));
        case Op::Sub: return fill(make<N<Op::Sub>>(e));
        case Op::Mul: return fill(make<N<Op::Mul>>(e));
        case Op::IntDiv: return fill(make<N<Op::IntDiv>>(e));
        case Op::Mod: return fill(make<N<Op::Mod>>(e));
        case Op::Equal: return fill(make<N<Op::Equal>>(e));
        case Op::NotEqual: return fill(make<N<Op::NotEqual>>(e));
        case Op::Less: return fill(make<N<Op::Less>>(e));
        case Op::LessEqual: return fill(make<N<Op::LessEqual>>(e));
        case Op::Greater: return fill(make<N<Op::Greater>>(e));
        // Any operator not listed falls to the >= instance.
        default: return fill(make<N<Op::GreaterEqual>>(e));
        }
    }

    NodePtr intBinary(const Expr& e)
    {
        // With shortcuts, +, - and * classify both operands and pick the instance for their pair
        // of kinds.
        if (fast_ && (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul))
            return intOperands(e, [&](auto l, auto r) -> std::unique_ptr<IntOperandPair> {
                constexpr IntOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
                if (e.op == Op::Add) return make<IntOperands<Op::Add, L, R>>(e);
                if (e.op == Op::Sub) return make<IntOperands<Op::Sub, L, R>>(e);
                return make<IntOperands<Op::Mul, L, R>>(e);
            });
        if (fast_ && isLocalInt(*e.operands[0]) && e.operands[0]->line == line_ &&
            e.operands[1]->kind == ExprKind::Integer &&
            ((e.op != Op::IntDiv && e.op != Op::Mod) || (e.operands[1]->intValue != 0 && e.operands[1]->intValue != -1)))
            return localConst<IntLocalConst>(e);
        // The general form: both operands compiled as nodes, any operator not listed taking the
        // MOD instance.
        auto fill = [&](auto n) -> NodePtr {
            n->left = expr(*e.operands[0]);
            n->right = expr(*e.operands[1]);
            return n;
        };
        switch (e.op) {
        case Op::Add: return fill(make<IntBinary<Op::Add>>(e));
        case Op::Sub: return fill(make<IntBinary<Op::Sub>>(e));
        case Op::Mul: return fill(make<IntBinary<Op::Mul>>(e));
        case Op::IntDiv: return fill(make<IntBinary<Op::IntDiv>>(e));
        default: return fill(make<IntBinary<Op::Mod>>(e));
        }
    }

    BoolOperand boolOperand(const Expr& e, Node* node) const
    {
        BoolOperand o;
        o.node = node;
        if (!fast_ || e.line != line_ || e.type->kind != TypeKind::Boolean)
            return o;
        // A non-VAR variable is read from its slot, a BOOLEEN array element as Element; anything
        // else through its node.
        if (e.kind == ExprKind::Name && !e.variable->byRef) {
            o.kind = BoolOperand::Local;
            o.slot = e.variable->slot;
        } else if (const IntOperand place = elementOperand(e, TypeKind::Boolean, node);
                   place.kind == IntOperand::Element) {
            o.kind = BoolOperand::Element;
            o.element = place;
        }
        return o;
    }

    // The node made by make(L, R), L and R the kinds of e's two ENTIER operands, given them.
    template <typename Make>
    NodePtr intOperands(const Expr& e, Make&& make)
    {
        // Both nodes are compiled left then right before classifying, and stay owned by the result
        // so that ByNode operands read through them.
        NodePtr leftNode = expr(*e.operands[0]);
        NodePtr rightNode = expr(*e.operands[1]);
        const IntOperand left = operand(*e.operands[0], leftNode.get());
        const IntOperand right = operand(*e.operands[1], rightNode.get());
        auto n = withKinds(left.kind, right.kind, make);
        n->leftNode = std::move(leftNode);
        n->rightNode = std::move(rightNode);
        n->left = left;
        n->right = right;
        return n;
    }

    // The node made by make(L, R), L and R the kinds `read` finds for e's two operands (REEL,
    // BOOLEEN or CAR), given the operands and their nodes.
    template <typename Read, typename Make>
    NodePtr operandPair(const Expr& e, Read read, Make&& make)
    {
        NodePtr left = expr(*e.operands[0]);
        NodePtr right = expr(*e.operands[1]);
        // read is a member pointer to one of the classifiers (realOperand, boolOperand or
        // charOperand).
        const auto l = (this->*read)(*e.operands[0], left.get());
        const auto r = (this->*read)(*e.operands[1], right.get());
        auto n = withKinds(l.kind, r.kind, make);
        n->left = std::move(left);
        n->right = std::move(right);
        n->l = l;
        n->rr = r;
        return n;
    }

    // How the expression e, compiled into `node` and read as a REEL, can be read in place.
    RealOperand realOperand(const Expr& e, Node* node) const
    {
        RealOperand o;
        o.node = node;
        if (!fast_ || e.line != line_)
            return o;
        // Literals become REEL constants at compile time: the ENTIER 3 is stored as 3.0.
        if (e.kind == ExprKind::Real) {
            o.kind = RealOperand::Constant;
            o.k = e.realValue;
        } else if (e.kind == ExprKind::Integer) {
            o.kind = RealOperand::Constant;
            o.k = static_cast<double>(e.intValue);
        } else if (e.kind == ExprKind::Name && !e.variable->byRef && e.type->kind == TypeKind::Real) {
            o.kind = RealOperand::Local;
            o.slot = e.variable->slot;
        } else if (e.type->kind == TypeKind::Real) {
            // An element of a REEL array: where IntOperand finds an ENTIER element, it finds this one.
            const IntOperand place = elementOperand(e, TypeKind::Real, node);
            if (place.kind == IntOperand::Element) {
                o.kind = RealOperand::Element;
                o.element = place;
            }
        }
        return o;
    }

    NodePtr realBinary(const Expr& e)
    {
        return operandPair(e, &Compiler::realOperand, [&](auto l, auto r) -> std::unique_ptr<RealOperandPair> {
            constexpr RealOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
            // Any operator not listed falls to the division instance.
            switch (e.op) {
            case Op::Add: return make<RealBinary<Op::Add, L, R>>(e);
            case Op::Sub: return make<RealBinary<Op::Sub, L, R>>(e);
            case Op::Mul: return make<RealBinary<Op::Mul, L, R>>(e);
            default: return make<RealBinary<Op::Divide, L, R>>(e);
            }
        });
    }

    NodePtr comparison(const Expr& e, TypeKind lk, TypeKind rk)
    {
        // Two ENTIER operands share the classification used by arithmetic, with one instance for
        // each operator and pair of kinds.
        if (lk == TypeKind::Integer && rk == TypeKind::Integer)
            return intOperands(e, [&](auto l, auto r) -> std::unique_ptr<IntOperandPair> {
                constexpr IntOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
                switch (e.op) {
                case Op::Equal: return make<CmpIntOperands<Op::Equal, L, R>>(e);
                case Op::NotEqual: return make<CmpIntOperands<Op::NotEqual, L, R>>(e);
                case Op::Less: return make<CmpIntOperands<Op::Less, L, R>>(e);
                case Op::LessEqual: return make<CmpIntOperands<Op::LessEqual, L, R>>(e);
                case Op::Greater: return make<CmpIntOperands<Op::Greater, L, R>>(e);
                default: return make<CmpIntOperands<Op::GreaterEqual, L, R>>(e);
                }
            });
        // Any other numeric comparison, ENTIER against REEL included, is done on REEL reads.
        if (isNumeric(e.operands[0]->type))
            return operandPair(e, &Compiler::realOperand, [&](auto l, auto r) -> std::unique_ptr<RealOperandPair> {
                constexpr RealOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
                switch (e.op) {
                case Op::Equal: return make<CmpReal<Op::Equal, L, R>>(e);
                case Op::NotEqual: return make<CmpReal<Op::NotEqual, L, R>>(e);
                case Op::Less: return make<CmpReal<Op::Less, L, R>>(e);
                case Op::LessEqual: return make<CmpReal<Op::LessEqual, L, R>>(e);
                case Op::Greater: return make<CmpReal<Op::Greater, L, R>>(e);
                default: return make<CmpReal<Op::GreaterEqual, L, R>>(e);
                }
            });
        if (lk == TypeKind::Char && rk == TypeKind::Char)
            return charComparison(e);
        // Textual operands other than two CAR are compared by CmpText, which keeps the operator at
        // run time.
        if (isTextual(e.operands[0]->type)) {
            auto n = make<CmpText>(e);
            n->op = e.op;
            return textPair(std::move(n), e);
        }
        // Booleans: = takes the true instance, and any other operator the false one.
        if (lk == TypeKind::Boolean) {
            return operandPair(e, &Compiler::boolOperand, [&](auto l, auto r) -> std::unique_ptr<BoolOperandPair> {
                if (e.op == Op::Equal)
                    return make<CmpBool<true, decltype(l)::value, decltype(r)::value>>(e);
                return make<CmpBool<false, decltype(l)::value, decltype(r)::value>>(e);
            });
        }
        // Whatever remains is compared as pointers; only the pairs of a local and NIL, or of two
        // locals, get their own instances.
        NodePtr left = expr(*e.operands[0]), right = expr(*e.operands[1]);
        std::int64_t leftSlot = 0, rightSlot = 0;
        const CmpPointer::Read l = pointerRead(*e.operands[0], *left, leftSlot);
        const CmpPointer::Read r = pointerRead(*e.operands[1], *right, rightSlot);
        using R = CmpPointer::Read;
        std::unique_ptr<CmpPointer> n;
        if (l == R::Local && r == R::Nil)
            n = make<CmpPointerAs<R::Local, R::Nil>>(e);
        else if (l == R::Nil && r == R::Local)
            n = make<CmpPointerAs<R::Nil, R::Local>>(e);
        else if (l == R::Local && r == R::Local)
            n = make<CmpPointerAs<R::Local, R::Local>>(e);
        else
            n = make<CmpPointer>(e);
        n->equal = e.op == Op::Equal;
        n->left = std::move(left);
        n->right = std::move(right);
        n->leftRead = l;
        n->rightRead = r;
        n->leftSlot = leftSlot;
        n->rightSlot = rightSlot;
        return n;
    }

    // How a pointer comparison reads an operand: NIL without reading it, a place of the
    // comparison's line from its cell (its faults then reported on the same line), a variable of
    // the module without its node.
    CmpPointer::Read pointerRead(const Expr& e, const Node& n, std::int64_t& slot) const
    {
        // Without shortcuts every operand is read through its node.
        if (!fast_)
            return CmpPointer::Read::ByNode;
        if (e.kind == ExprKind::Nil)
            return CmpPointer::Read::Nil;
        // A place off the comparison's line, or a value that is not a place, is read through its
        // node.
        if (e.line != line_ || !n.isPlace())
            return CmpPointer::Read::ByNode;
        if (e.kind == ExprKind::Name && e.variable && !e.variable->byRef) {
            slot = e.variable->slot;
            return CmpPointer::Read::Local;
        }
        return CmpPointer::Read::InPlace;
    }

    void arguments(const ModuleInfo& m, const std::vector<ExprPtr>& args, std::vector<Argument>& out)
    {
        // Each argument is paired with the callee's parameter at the same position.
        for (std::size_t k = 0; k < args.size(); ++k) {
            Argument a;
            a.param = m.params[k];
            a.slot = a.param->slot;
            // A VAR argument is compiled as it stands; a value argument is converted to the
            // parameter's type first.
            a.node = a.param->byRef ? expr(*args[k]) : converted(*args[k], a.param->type);
            if (a.param->byRef) a.kind = Argument::Ref;
            else if (isComposite(a.param->type)) a.kind = Argument::Composite;
            else if (a.param->type->kind == TypeKind::Integer) a.kind = Argument::Int;
            else if (a.param->type->kind == TypeKind::Real) a.kind = Argument::Real;
            else if (a.param->type->kind == TypeKind::Boolean) a.kind = Argument::Bool;
            else if (a.param->type->kind == TypeKind::Char) a.kind = Argument::Char;
            else a.kind = Argument::Cell;
            // Only ENTIER value arguments are classified; ofInt then turns the operand kind into
            // the matching Argument kind.
            a.value = a.kind == Argument::Int ? operand(*args[k], a.node.get()) : IntOperand{};
            if (a.kind == Argument::Int)
                a.kind = Argument::ofInt(a.value.kind);
            // Every argument keeps its node in value.node, including those that are not ENTIER.
            a.value.node = a.node.get();
            out.push_back(std::move(a));
        }
    }

    // ---- statements ----

    void block(const Block& b, StmtList& out)
    {
        // statement() sets line_ for each statement, so the caller's line is restored at the end
        // of the block.
        const int outer = line_;
        for (const StmtPtr& s : b) {
            out.push_back(statement(*s));
            // After each statement, the last three are checked for the swap shape; on a match they
            // are replaced by one node that owns them.
            if (fast_ && out.size() >= 3)
                if (auto swap = swapOf(out[out.size() - 3], out[out.size() - 2], out[out.size() - 1])) {
                    out.resize(out.size() - 3);
                    out.push_back(std::move(swap));
                }
        }
        line_ = outer;
    }

    // tmp := t[a] ; t[a] := t[b] ; t[b] := tmp as the fast nodes hold them: one node taking the
    // three, or nullptr (and the three left as they are).
    static std::unique_ptr<StmtNode> swapOf(std::unique_ptr<StmtNode>& s1, std::unique_ptr<StmtNode>& s2,
                                            std::unique_ptr<StmtNode>& s3)
    {
        struct Index {
            std::int64_t slot = 0, k = 0;
            bool operator==(const Index&) const = default;
        };
        // The first statement must be tmp := t[...], with tmp an ENTIER variable and not the
        // function's result.
        const auto* load = dynamic_cast<const AssignLocalInt<IntOperand::Element>*>(s1.get());
        if (!load || load->resultFlag >= 0)
            return nullptr;
        // t[i] := v or t[i + k] := v, v of kind K: the array, the index and v's operand.
        auto store = [](const StmtNode* s, auto kind, std::int64_t& array, Index& at, IntOperand& value) {
            constexpr IntOperand::Kind K = decltype(kind)::value;
            auto fill = [&](const auto* a, Index i) {
                if (!a || a->resultFlag >= 0 || a->kind != TypeKind::Integer)
                    return false;
                array = a->element->slot;
                at = i;
                value = a->source;
                return true;
            };
            const auto* byLocal = dynamic_cast<const AssignUnboxed1<IndexByLocal, K>*>(s);
            if (byLocal)
                return fill(byLocal, Index{byLocal->element->how.slot, 0});
            const auto* byPlus = dynamic_cast<const AssignUnboxed1<IndexByLocalPlus, K>*>(s);
            return byPlus && fill(byPlus, Index{byPlus->element->how.slot, byPlus->element->how.k});
        };
        std::int64_t array2 = 0, array3 = 0;
        Index at2, at3;
        IntOperand moved, back;
        // The second statement must store an element read and the third a variable.
        if (!store(s2.get(), std::integral_constant<IntOperand::Kind, IntOperand::Element>{}, array2, at2, moved) ||
            !store(s3.get(), std::integral_constant<IntOperand::Kind, IntOperand::Local>{}, array3, at3, back))
            return nullptr;
        const IntOperand& taken = load->source;
        const Index a{taken.index, taken.k}, b{moved.index, moved.k};
        // Example tmp := t[i]; t[i] := t[j]; t[j] := tmp: one array throughout, the second writes
        // where the first read, the third writes where the second read and stores tmp, and tmp is
        // neither index variable.
        if (taken.slot != array2 || moved.slot != array2 || array3 != array2 || at2 != a || at3 != b ||
            back.slot != load->slot || load->slot == a.slot || load->slot == b.slot)
            return nullptr;
        auto n = std::make_unique<SwapElements>();
        n->temp = load->slot;
        n->array = taken.slot;
        n->arrayRef = taken.ref;
        n->aSlot = a.slot;
        n->aK = a.k;
        n->bSlot = b.slot;
        n->bK = b.k;
        n->low = taken.low;
        n->count = taken.count;
        n->line = s1->line;
        n->bound = 2;  // the second and third statements; the first is counted by the block
        // The three statements are kept inside the swap node.
        n->first = std::move(s1);
        n->second = std::move(s2);
        n->third = std::move(s3);
        return n;
    }

    std::unique_ptr<StmtNode> statement(const Stmt& s)
    {
        // line_ is set before compiling so that every shortcut test compares against this
        // statement's line.
        line_ = s.line;
        std::unique_ptr<StmtNode> n = statementNode(s);
        n->line = s.line;
        // A simple statement with no call in any of its expressions is a leaf and counts no
        // statement beyond itself (bound 0).
        switch (s.kind) {
        case StmtKind::Assign: case StmtKind::Write: case StmtKind::Read: case StmtKind::Push:
        case StmtKind::Enqueue: case StmtKind::Pop: case StmtKind::Dequeue: {
            bool calls = false;
            for (const ExprPtr& e : s.exprs)
                calls = calls || hasCall(*e);
            n->leaf = !calls;
            if (n->leaf)
                n->bound = 0;
            break;
        }
        default:
            break;
        }
        // The general mode counts every statement one by one: no leaf and no bound.
        if (!fast_) {
            n->leaf = false;  // counted one by one, blocks and loop turns alike
            n->bound = -1;
            return n;
        }
        if (auto* f = dynamic_cast<ForNode*>(n.get())) {
            // A FOR turn counts its body's statements plus one, plus their bounds: two leaves give
            // 3; any unbounded statement gives -1.
            f->turnBound = static_cast<std::int64_t>(f->body.size()) + 1;
            for (const auto& b : f->body)
                f->turnBound = b->bound < 0 || f->turnBound < 0 ? -1 : f->turnBound + b->bound;
        }
        if (auto* w = dynamic_cast<WhileNode*>(n.get())) {
            const std::int64_t body = blockBound(w->body);
            // A TANTQUE turn is bounded only when its body is and its condition makes no call.
            if (body >= 0 && !hasCall(*s.exprs[0]))
                w->turnBound = body + 1;
        }
        if (auto* i = dynamic_cast<IfNode*>(n.get())) {
            i->thenLeaves = allLeaves(i->then);
            i->otherwiseLeaves = allLeaves(i->otherwise);
            i->thenOne = i->then.size() == 1 ? i->then.front().get() : nullptr;
            i->otherwiseOne = i->otherwise.size() == 1 ? i->otherwise.front().get() : nullptr;
            // A call in the condition runs statements of its own: no bound then.
            const std::int64_t yes = blockBound(i->then), no = blockBound(i->otherwise);
            if (yes >= 0 && no >= 0 && !hasCall(*s.exprs[0]))
                i->bound = std::max(yes, no);
        }
        return n;
    }

    // The most statements a block counts, each of its statements included; -1 when there is no bound.
    static std::int64_t blockBound(const StmtList& list)
    {
        std::int64_t n = 0;
        for (const auto& s : list) {
            if (s->bound < 0)
                return -1;
            n += 1 + s->bound;
        }
        return n;
    }

    std::unique_ptr<StmtNode> assignment(const Stmt& s)
    {
        const Expr& target = *s.exprs[0];
        const Expr& value = *s.exprs[1];
        const Type* t = target.type;
        std::unique_ptr<AssignBase> n;
        // s := s OP e, the operator and s on the statement's line, where the fast nodes report
        // their faults.
        const bool accumulates = fast_ && target.kind == ExprKind::Name && value.kind == ExprKind::Binary &&
                                 value.line == line_ && value.operands[0]->kind == ExprKind::Name &&
                                 value.operands[0]->variable == target.variable &&
                                 value.operands[0]->line == line_;
        // s := s + e on a CHAINE variable; e without a call, which could change s through a VAR
        // after the general order (s read first) would have read it.
        if (accumulates && t->kind == TypeKind::String && value.op == Op::Add && !target.variable->isResult &&
            !hasCall(*value.operands[1])) {
            NodePtr added = expr(*value.operands[1]);
            const CharOperand one = charOperand(*value.operands[1], added.get());
            const bool addsChar = value.operands[1]->type->kind == TypeKind::Char;
            std::unique_ptr<AppendString> a;
            // A CAR appended to a non-VAR string gets an instance chosen by the character's
            // operand kind; every other append uses the general node.
            if (addsChar && !target.variable->byRef)
                a = withKind(one.kind, [&](auto k) -> std::unique_ptr<AppendString> {
                    return std::make_unique<AppendCharAs<decltype(k)::value>>();
                });
            else
                a = std::make_unique<AppendString>();
            a->added = std::move(added);
            a->addsChar = addsChar;
            a->oneChar = one;
            a->extraText = textOperand(*value.operands[1], a->added.get(), true);
            // A VAR target has no slot to write; it is reached through the target node compiled
            // below.
            if (!target.variable->byRef)
                a->slot = target.variable->slot;
            n = std::move(a);
        } else if (accumulates && t->kind == TypeKind::Integer && !target.variable->byRef &&
                   !target.variable->isResult && (value.op == Op::Add || value.op == Op::Sub) &&
                   value.type->kind == TypeKind::Integer) {
            const Expr& added = *value.operands[1];
            // s := s ± (x MOD k) or s := s ± (x DIV k), k a positive literal, uses a divisor
            // prepared once.
            if (added.kind == ExprKind::Binary && (added.op == Op::Mod || added.op == Op::IntDiv) &&
                added.operands[1]->kind == ExprKind::Integer && added.operands[1]->intValue > 0 &&
                added.line == line_) {
                auto fill = [&](auto a) -> std::unique_ptr<StmtNode> {
                    a->slot = target.variable->slot;
                    a->target = expr(target);
                    // The value node is empty and only holds the label used in messages.
                    a->value = std::make_unique<Node>();  // for its label in messages
                    a->value->label = quoted(labelOf(value));
                    a->operandNode = expr(*added.operands[0]);
                    a->operand = operand(*added.operands[0], a->operandNode.get());
                    a->divisor = ConstDivisor(added.operands[1]->intValue);
                    a->line = s.line;
                    return a;
                };
                const bool sub = value.op == Op::Sub;
                // The operand's kind is found with a null node only to choose the instance; fill
                // classifies it again with its real node.
                const IntOperand::Kind kind = operand(*added.operands[0], nullptr).kind;
                auto pick = [&]<Op O, bool Sub>() -> std::unique_ptr<StmtNode> {
                    return withKind(kind, [&](auto k) -> std::unique_ptr<StmtNode> {
                        return fill(std::make_unique<AccumulateByConst<O, Sub, decltype(k)::value>>());
                    });
                };
                if (added.op == Op::Mod)
                    return sub ? pick.template operator()<Op::Mod, true>() : pick.template operator()<Op::Mod, false>();
                return sub ? pick.template operator()<Op::IntDiv, true>() : pick.template operator()<Op::IntDiv, false>();
            }
            // Any other s := s ± e keeps e's node and its operand kind.
            NodePtr targetNode = expr(target);
            NodePtr addedNode = expr(*value.operands[1]);
            const IntOperand source = operand(*value.operands[1], addedNode.get());
            auto fill = [&](auto a) -> std::unique_ptr<StmtNode> {
                a->slot = target.variable->slot;
                a->target = std::move(targetNode);
                a->value = std::move(addedNode);
                a->source = source;
                a->sumLabel = quoted(labelOf(value));
                a->line = s.line;
                return a;
            };
            return withKind(source.kind, [&](auto k) {
                if (value.op == Op::Sub)
                    return fill(std::make_unique<AccumulateLocalInt<true, decltype(k)::value>>());
                return fill(std::make_unique<AccumulateLocalInt<false, decltype(k)::value>>());
            });
        } else if (fast_ && t->kind == TypeKind::Integer && target.kind == ExprKind::Name &&
                   !target.variable->byRef && isLocalInt(value)) {
            NodePtr targetNode = expr(target);
            NodePtr valueNode = expr(value);
            auto a = localIntAssignment(operand(value, valueNode.get()));
            a->slot = target.variable->slot;
            a->target = std::move(targetNode);
            a->value = std::move(valueNode);
            if (target.variable->isResult)
                a->resultFlag = current_->resultSetSlot;
            a->line = s.line;
            return a;
        } else if (fast_ && t->kind == TypeKind::Integer && target.kind == ExprKind::Name &&
                   !target.variable->byRef && value.kind == ExprKind::Binary && value.line == line_ &&
                   value.type->kind == TypeKind::Integer &&
                   (value.op == Op::Add || value.op == Op::Sub || value.op == Op::Mul) &&
                   !(isLocalInt(*value.operands[0]) && value.operands[1]->kind == ExprKind::Integer)) {
            auto fill = [&](auto a) -> std::unique_ptr<StmtNode> {
                a->op = value.op;
                a->slot = target.variable->slot;
                a->leftNode = expr(*value.operands[0]);
                a->rightNode = expr(*value.operands[1]);
                a->left = operand(*value.operands[0], a->leftNode.get());
                a->right = operand(*value.operands[1], a->rightNode.get());
                a->target = expr(target);
                a->value = std::make_unique<Node>();
                a->value->label = labelOf(value);
                a->value->label = quoted(a->value->label);
                if (target.variable->isResult)
                    a->resultFlag = current_->resultSetSlot;
                a->line = s.line;
                return a;
            };
            // Kinds found with null nodes only to choose the instance; fill recomputes the
            // operands with their nodes.
            const IntOperand::Kind lk = operand(*value.operands[0], nullptr).kind;
            const IntOperand::Kind rk = operand(*value.operands[1], nullptr).kind;
            return withKinds(lk, rk, [&](auto l, auto r) -> std::unique_ptr<StmtNode> {
                constexpr IntOperand::Kind L = decltype(l)::value, R = decltype(r)::value;
                if (value.op == Op::Add) return fill(std::make_unique<AssignLocalIntBinary<Op::Add, L, R>>());
                if (value.op == Op::Sub) return fill(std::make_unique<AssignLocalIntBinary<Op::Sub, L, R>>());
                return fill(std::make_unique<AssignLocalIntBinary<Op::Mul, L, R>>());
            });
        } else if (fast_ && t->kind == TypeKind::Integer && target.kind == ExprKind::Name &&
                   !target.variable->byRef) {
            // The ByNode instance is only a holder until its value is compiled; it is replaced at
            // the AssignLocalIntBase step below.
            auto a = std::make_unique<AssignLocalInt<IntOperand::ByNode>>();  // typed below
            a->slot = target.variable->slot;
            n = std::move(a);
        } else if (fast_ && target.kind == ExprKind::Name && !target.variable->byRef &&
                   (t->kind == TypeKind::Real || t->kind == TypeKind::Boolean || t->kind == TypeKind::Char)) {
            auto fill = [&](auto a) {
                a->slot = target.variable->slot;
                n = std::move(a);
            };
            if (t->kind == TypeKind::Real)
                fill(std::make_unique<AssignLocalReal>());
            else if (t->kind == TypeKind::Boolean)
                fill(std::make_unique<AssignLocalBool>());
            else
                fill(std::make_unique<AssignLocalChar>());
        } else {
            // The general assignment of each type, to any place.
            switch (t->kind) {
            case TypeKind::Integer: n = std::make_unique<AssignInt>(); break;
            case TypeKind::Real: n = std::make_unique<AssignReal>(); break;
            case TypeKind::Boolean: n = std::make_unique<AssignBool>(); break;
            case TypeKind::Char: n = std::make_unique<AssignChar>(); break;
            case TypeKind::Array: case TypeKind::Structure: n = std::make_unique<AssignComposite>(); break;
            default: n = std::make_unique<AssignCell>(); break;
            }
        }
        // Every path that did not return above compiles its target here; an append's value was
        // already compiled into its own node.
        n->target = expr(target);
        if (!dynamic_cast<AppendString*>(n.get()))
            n->value = converted(value, t);
        // The REEL holder is replaced by the instance matching how the value reads, taking over
        // its target and value.
        if (auto* a = dynamic_cast<AssignLocalReal*>(n.get())) {
            const RealOperand real = realOperand(value, a->value.get());
            auto typed = withKind(real.kind, [&](auto k) -> std::unique_ptr<AssignBase> {
                auto r = std::make_unique<AssignLocalSimple<double, &Node::r, Tag::Real, decltype(k)::value>>();
                r->slot = a->slot;
                r->real = real;
                return r;
            });
            typed->target = std::move(a->target);
            typed->value = std::move(a->value);
            typed->line = a->line;
            n = std::move(typed);
        }
        // Same replacement for the ENTIER holder of the local path above.
        if (auto* a = dynamic_cast<AssignLocalIntBase*>(n.get())) {
            auto typed = localIntAssignment(operand(value, a->value.get()));
            typed->slot = a->slot;
            typed->target = std::move(a->target);
            typed->value = std::move(a->value);
            typed->line = a->line;
            n = std::move(typed);
        }
        // Walks through indices and fields to the root variable, so that assigning an element or a
        // field of the result also records that the result was given.
        const Expr* root = &target;
        while (root->kind == ExprKind::Index || root->kind == ExprKind::Field)
            root = root->operands[0].get();
        if (root->kind == ExprKind::Name && root->variable->isResult)
            n->resultFlag = current_->resultSetSlot;
        // Kept for unboxedAssignment, which only receives the node and needs the value's
        // expression to classify it.
        value_ = &value;
        // The specialised forms are tried in this order: field or pointer, then the three
        // one-dimension unboxed cases, then other unboxed elements.
        if (auto a = fieldAssignment(*n, target, value))
            return a;
        if (auto u = unboxedAssignment<IndexByLocal>(*n))
            return u;
        if (auto u = unboxedAssignment<IndexByLocalPlus>(*n))
            return u;
        if (auto u = unboxedAssignment<IndexByNode>(*n))
            return u;
        // An element from unboxedElement is written by AssignUnboxed; only ENTIER values are
        // classified.
        if (auto* element = dynamic_cast<UnboxedElement*>(n->target.get())) {
            auto a = std::make_unique<AssignUnboxed>();
            a->element = element;
            a->kind = element->type->kind;
            a->source = element->type->kind == TypeKind::Integer ? operand(value, n->value.get()) : IntOperand{};
            a->source.node = n->value.get();
            a->target = std::move(n->target);
            a->value = std::move(n->value);
            a->resultFlag = n->resultFlag;
            return a;
        }
        return n;
    }

    // The element word of a REEL, BOOLEEN or CAR literal.
    static std::optional<std::int64_t> literalWord(const Node& n)
    {
        // TRUE gives 1 and FALSE 0, a CAR its character code, and a REEL its bit pattern; any
        // other node gives no word.
        if (const auto* b = dynamic_cast<const BoolLit*>(&n))
            return b->value ? 1 : 0;
        if (const auto* ch = dynamic_cast<const CharLit*>(&n))
            return static_cast<std::int64_t>(ch->value);
        if (const auto* r = dynamic_cast<const RealLit*>(&n))
            return std::bit_cast<std::int64_t>(r->value);
        return std::nullopt;
    }

    // The assignment's target and value moved into the node `a` that takes it over.
    template <typename A>
    static std::unique_ptr<StmtNode> takeOver(AssignBase& n, std::unique_ptr<A> a)
    {
        // Moves the target, the value, the result flag and the line into the new node; n is left
        // without its nodes.
        a->target = std::move(n.target);
        a->value = std::move(n.value);
        a->resultFlag = n.resultFlag;
        a->line = n.line;
        return a;
    }

    // A field of a simple type, a STRUCTURE that owns nothing, or any place of a pointer type,
    // written in place: nullptr for any other assignment.
    std::unique_ptr<StmtNode> fieldAssignment(AssignBase& n, const Expr& target, const Expr& value)
    {
        if (!fast_)
            return nullptr;
        auto fill = [&](auto a) { return takeOver(n, std::move(a)); };
        const Type* t = n.target->type;
        // A pointer target is taken over only from the general cell assignment.
        if (t->kind == TypeKind::Pointer)
            return dynamic_cast<AssignCell*>(&n) ? pointerAssignment(n, target, value) : nullptr;
        if (t->kind == TypeKind::Structure) {
            // A STRUCTURE is copied in place only for a general composite assignment of at most
            // AssignRecord::kMost cells, with no owning field, whose value is a place on this
            // line.
            if (!dynamic_cast<AssignComposite*>(&n) || t->cells > AssignRecord::kMost || !ownsNothing(t) ||
                value.line != line_ || !n.value->isPlace())
                return nullptr;
            return fill(std::make_unique<AssignRecord>());
        }
        // Scalar fields are taken only when the target compiled to a CellPlace or a PointerField.
        if (!dynamic_cast<CellPlace*>(n.target.get()) && !dynamic_cast<PointerField*>(n.target.get()))
            return nullptr;
        switch (t->kind) {
        case TypeKind::Integer:
            // The integer instance is chosen by the exact type of the place; any other place uses
            // the generic AssignIntField<>.
            if (!dynamic_cast<AssignInt*>(&n))
                return nullptr;
            // The common ENTIER fields are written with their place's type known.
            if (dynamic_cast<CellPlaceAs<Indices::None>*>(n.target.get()))
                return fill(std::make_unique<AssignIntField<CellPlaceAs<Indices::None>>>());
            if (dynamic_cast<CellPlaceAs<Indices::One, IntOperand::Local>*>(n.target.get()))
                return fill(std::make_unique<AssignIntField<CellPlaceAs<Indices::One, IntOperand::Local>>>());
            if (dynamic_cast<CellPlaceAs<Indices::One, IntOperand::LocalPlus>*>(n.target.get()))
                return fill(std::make_unique<AssignIntField<CellPlaceAs<Indices::One, IntOperand::LocalPlus>>>());
            if (dynamic_cast<PointerFieldAs<PointerFrom::Local>*>(n.target.get()))
                return fill(std::make_unique<AssignIntField<PointerFieldAs<PointerFrom::Local>>>());
            return fill(std::make_unique<AssignIntField<>>());
        case TypeKind::Real:
            return dynamic_cast<AssignReal*>(&n) ? fill(std::make_unique<AssignRealField>()) : nullptr;
        case TypeKind::Boolean:
            return dynamic_cast<AssignBool*>(&n) ? fill(std::make_unique<AssignBoolField>()) : nullptr;
        case TypeKind::Char:
            return dynamic_cast<AssignChar*>(&n) ? fill(std::make_unique<AssignCharField>()) : nullptr;
        default:
            return nullptr;
        }
    }

    // p := e on a pointer: e read from its cell when it is a place of the statement's line, a
    // variable of the module on either side reached without its node.
    std::unique_ptr<StmtNode> pointerAssignment(AssignBase& n, const Expr& target, const Expr& value) const
    {
        using From = AssignPointer::From;
        From from = From::ByNode;
        // A value that is a place on this line is read from its cell: from its slot for a non-VAR
        // variable, through its place otherwise.
        if (value.line == line_ && n.value->isPlace())
            from = value.kind == ExprKind::Name && value.variable && !value.variable->byRef ? From::Local
                                                                                            : From::InPlace;
        // A non-VAR pointer variable on this line as target is written straight into its slot.
        const bool toLocal = target.kind == ExprKind::Name && target.variable && !target.variable->byRef &&
                             target.line == line_;
        std::unique_ptr<AssignPointer> a;
        auto pick = [&]<From F>() -> std::unique_ptr<AssignPointer> {
            if (toLocal)
                return std::make_unique<AssignPointerAs<F, true>>();
            return std::make_unique<AssignPointerAs<F, false>>();
        };
        if (from == From::Local)
            a = pick.template operator()<From::Local>();
        else if (from == From::InPlace)
            a = pick.template operator()<From::InPlace>();
        else
            a = pick.template operator()<From::ByNode>();
        if (from == From::Local)
            a->fromSlot = value.variable->slot;
        if (toLocal)
            a->toSlot = target.variable->slot;
        return takeOver(n, std::move(a));
    }

    // Cells of a type that never hold a string, a container or an array's elements.
    static bool ownsNothing(const Type* t)
    {
        // Scalars and pointers own nothing; a STRUCTURE owns nothing when none of its fields does;
        // every other kind (strings, containers, arrays) owns.
        switch (t->kind) {
        case TypeKind::Integer: case TypeKind::Real: case TypeKind::Boolean: case TypeKind::Char:
        case TypeKind::Pointer:
            return true;
        case TypeKind::Structure:
            for (const FieldInfo& f : t->fields)
                if (!ownsNothing(f.type))
                    return false;
            return true;
        default:
            return false;
        }
    }

    // t[e] := v on an unboxed array of the module: stored without a spot.
    template <typename Index>
    std::unique_ptr<StmtNode> unboxedAssignment(AssignBase& n)
    {
        // Applies only when the target compiled to Unboxed1Local of this index form.
        auto* element = dynamic_cast<Unboxed1Local<Index>*>(n.target.get());
        if (!element)
            return nullptr;
        IntOperand source;
        source.node = n.value.get();
        // An ENTIER element takes the value's operand kind; another kind becomes a Constant only
        // when the value is a literal, whose element word is stored.
        if (element->type->kind == TypeKind::Integer) {
            source = operand(*value_, n.value.get());
        } else if (const std::optional<std::int64_t> w = literalWord(*n.value)) {
            source.kind = IntOperand::Constant;
            source.k = *w;
        }
        RealOperand real;
        real.node = n.value.get();
        // A REEL element also gets a REEL operand so the value can be read in place.
        if (element->type->kind == TypeKind::Real)
            real = realOperand(*value_, n.value.get());
        auto fill = [&](auto a) -> std::unique_ptr<StmtNode> {
            a->element = element;
            a->target = std::move(n.target);
            a->value = std::move(n.value);
            a->resultFlag = n.resultFlag;
            a->kind = element->type->kind;
            a->source = source;
            a->real = real;
            return a;
        };
        // The source's operand kind picks the instance that writes it.
        return withKind(source.kind, [&](auto k) -> std::unique_ptr<StmtNode> {
            return fill(std::make_unique<AssignUnboxed1<Index, decltype(k)::value>>());
        });
    }

    std::unique_ptr<StmtNode> statementNode(const Stmt& s)
    {
        switch (s.kind) {
        case StmtKind::Assign: return assignment(s);
        case StmtKind::If: {
            const Expr& cond = *s.exprs[0];
            NodePtr condition = expr(cond);
            // A condition compiled to an ENTIER comparison is tested without its own node; the six
            // operators are tried until one matches.
            std::unique_ptr<IfNode> n = fast_ ? intTest<Op::Equal>(condition.get()) : nullptr;
            if (fast_ && !n) n = intTest<Op::NotEqual>(condition.get());
            if (fast_ && !n) n = intTest<Op::Less>(condition.get());
            if (fast_ && !n) n = intTest<Op::LessEqual>(condition.get());
            if (fast_ && !n) n = intTest<Op::Greater>(condition.get());
            if (fast_ && !n) n = intTest<Op::GreaterEqual>(condition.get());
            if (fast_ && !n) {
                // Otherwise a BOOLEEN variable or element on this line is tested in place; any
                // other condition keeps the general IfNode.
                const BoolOperand test = boolOperand(cond, condition.get());
                if (test.kind != BoolOperand::ByNode)
                    n = withKind(test.kind, [&](auto k) -> std::unique_ptr<IfNode> {
                        auto i = std::make_unique<IfBool<decltype(k)::value>>();
                        i->test = test;
                        return i;
                    });
            }
            if (!n) n = std::make_unique<IfNode>();
            // The condition node is kept in every case, since the specialised tests point at
            // operand nodes it owns.
            n->condition = std::move(condition);
            n->text = s.conditionText;
            block(s.body, n->then);
            block(s.elseBody, n->otherwise);
            return n;
        }
        case StmtKind::While: {
            auto n = std::make_unique<WhileNode>();
            n->condition = expr(*s.exprs[0]);
            n->text = s.conditionText;
            n->endLine = s.endLine;
            block(s.body, n->body);
            return n;
        }
        case StmtKind::For: {
            auto n = std::make_unique<ForNode>();
            // The loop's variable, bounds and optional step are each compiled as nodes.
            n->variable = expr(*s.exprs[0]);
            n->from = expr(*s.exprs[1]);
            n->to = expr(*s.exprs[2]);
            if (s.hasStep)
                n->step = expr(*s.exprs[3]);
            n->endLine = s.endLine;
            block(s.body, n->body);
            return n;
        }
        case StmtKind::Call:
            // Arity picks the instance, with 3 forcing the general one when shortcuts are off.
            return withArity(fast_ ? s.exprs.size() : 3, [&](auto k) -> std::unique_ptr<StmtNode> {
                auto n = std::make_unique<CallStmt<decltype(k)::value>>();
                n->call.module = codes_.at(s.module);
                n->call.line = s.line;
                arguments(*s.module, s.exprs, n->call.args);
                return n;
            });
        case StmtKind::Read: {
            auto n = std::make_unique<ReadNode>();
            for (const ExprPtr& e : s.exprs)
                n->targets.push_back(traced(*e));
            return n;
        }
        case StmtKind::Write: {
            auto n = std::make_unique<WriteNode>();
            for (const ExprPtr& e : s.exprs)
                n->values.push_back(expr(*e));
            return n;
        }
        case StmtKind::Push:
        case StmtKind::Enqueue: {
            auto n = std::make_unique<PutNode>();
            n->container = traced(*s.exprs[0]);
            n->place = containerPlace(*s.exprs[0], n->container.get());
            // The element type comes from the container's type, and the value is converted to it.
            n->element = s.exprs[0]->type->element;
            n->value = converted(*s.exprs[1], n->element);
            n->words = isWordKind(n->element->kind);
            // Only ENTIER elements get an operand that can be read in place.
            if (n->element->kind == TypeKind::Integer)
                n->intValue = operand(*s.exprs[1], n->value.get());
            n->word = s.kind == StmtKind::Push ? "EMPILER" : "ENFILER";
            return n;
        }
        case StmtKind::Pop:
        case StmtKind::Dequeue: {
            auto n = std::make_unique<TakeNode>();
            n->container = traced(*s.exprs[0]);
            n->place = containerPlace(*s.exprs[0], n->container.get());
            n->element = s.exprs[0]->type->element;
            n->target = traced(*s.exprs[1]);
            n->to.node = n->target.get();
            // sameKind tells whether the target's type has the same kind as the element; wordTag
            // gives the tag of a stored word, Int for ENTIER and every other kind.
            n->sameKind = s.exprs[1]->type->kind == n->element->kind;
            switch (n->element->kind) {
            case TypeKind::Real: n->wordTag = Tag::Real; break;
            case TypeKind::Boolean: n->wordTag = Tag::Bool; break;
            case TypeKind::Char: n->wordTag = Tag::Char; break;
            default: n->wordTag = Tag::Int; break;
            }
            // A non-VAR variable target is written straight into its slot.
            if (fast_ && s.exprs[1]->kind == ExprKind::Name && !s.exprs[1]->variable->byRef) {
                n->to.local = true;
                n->to.slot = s.exprs[1]->variable->slot;
            }
            n->stack = s.kind == StmtKind::Pop;
            n->word = n->stack ? "DEPILER" : "DEFILER";
            return n;
        }
        case StmtKind::Allocate: {
            auto n = std::make_unique<AllocateNode>();
            n->pointer = traced(*s.exprs[0]);
            // The size in cells of the pointed type, -1 when it is too large for any memory.
            n->cells = cellsOf(s.exprs[0]->type->element);
            return n;
        }
        case StmtKind::Free: {
            auto n = std::make_unique<FreeNode>();
            n->pointer = traced(*s.exprs[0]);
            return n;
        }
        }
        return nullptr;
    }

    NodePtr traced(const Expr& e) { return expr(e); }

    // SI on a comparison of ENTIER operands: tested without the comparison's own node.
    template <Op O>
    static std::unique_ptr<IfNode> intTest(Node* condition)
    {
        // Matches a comparison compiled by intOperands; its operands still point at nodes that the
        // comparison owns.
        auto* cmp = dynamic_cast<CmpIntPair<O>*>(condition);
        if (!cmp)
            return nullptr;
        // A variable against a literal becomes IfLocalConst, the shape that choiceOf looks for;
        // every other pair of kinds gets an IfIntCompare instance.
        if (cmp->left.kind == IntOperand::Local && cmp->right.kind == IntOperand::Constant) {
            auto n = std::make_unique<IfLocalConst<O>>();
            n->slot = cmp->left.slot;
            n->k = cmp->right.k;
            return n;
        }
        auto n = withKinds(cmp->left.kind, cmp->right.kind, [](auto l, auto r) -> std::unique_ptr<IfIntOperands> {
            return std::make_unique<IfIntCompare<O, decltype(l)::value, decltype(r)::value>>();
        });
        n->left = cmp->left;
        n->right = cmp->right;
        return n;
    }
};

} // namespace

CompiledProgram::CompiledProgram() = default;
CompiledProgram::CompiledProgram(CompiledProgram&&) noexcept = default;
CompiledProgram::~CompiledProgram() = default;

void CompiledProgram::runMain(Context& ctx)
{
    ModuleCode& m = *main;
    // The line is set to DEBUT before acquiring the frame, so anything reported while the
    // variables come to life refers to it.
    ctx.line = m.info->debutLine;  // the variables come to life at DEBUT
    Value* f = m.acquire(ctx);
    // The guard is built on the frame right after acquiring it, before anything else runs.
    FrameGuard guard{m, f};
    ctx.fp = f;
    // Set again after acquiring, so the body starts at DEBUT whatever acquire left in ctx.line.
    ctx.line = m.info->debutLine;
    if (ctx.tracer)
        ctx.tracer->start(m.info->debutLine);
    runBlock(m.body, ctx);
    // After the body, the line moves to FIN for the tracer and any later message.
    ctx.line = m.info->finLine;
    if (ctx.tracer)
        ctx.tracer->mainEnd(m.info->finLine);
}

CompiledProgram compile(const CheckedProgram& program, bool shortcuts)
{
    // The Compiler fills out in place, and out is then returned to the caller.
    CompiledProgram out;
    Compiler(program, out, shortcuts).run();
    return out;
}

} // namespace orvo
