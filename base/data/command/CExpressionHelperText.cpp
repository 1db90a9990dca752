// The infix and the Chinese text of a postfix expression.
//
// Both renderings first build a tree of the expression (each operator node refers to its two operands) and
// then write it in one pass into one text, so nesting depth and length cost linear time and no recursion.

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CExpressionHelper.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// A leaf writes its text (or its token's canonical text); an operator node writes
// prefix, [left], middle, right, suffix.
struct CTextNode {
    // Children are indexes into the tree's node vector, and a negative left marks a leaf.
    int left = -1;
    int right = -1;
    // When false, the left operand stays in the tree but is not written, because the prefix
    // already names it or its text is empty.
    bool showLeft = true;
    // Not owned: the expression's tokens must outlive the tree.
    const CCommandConditionToken* token = nullptr;
    std::string prefix;
    std::string middle;
    std::string suffix;
};

// Nodes are added bottom-up, operands before their operator, which is the order postfix tokens
// arrive in. Indexes returned by the add methods stay valid for the tree's lifetime, as nodes are
// never removed.
class CTextTree {
public:
    // A token yields at most one node, so reserving the token count avoids reallocation.
    explicit CTextTree(std::size_t tokens) { m_nodes.reserve(tokens); }
    // With a token the text argument is ignored and the token's text is produced at rendering
    // time; with null the text itself is the leaf, possibly empty.
    int addLeaf(const CCommandConditionToken* token, std::string text = std::string())
    {
        CTextNode node;
        node.token = token;
        node.prefix = std::move(text);
        m_nodes.push_back(std::move(node));
        return static_cast<int>(m_nodes.size()) - 1;
    }
    int addNode(int left, int right, bool showLeft, std::string prefix, std::string middle, std::string suffix)
    {
        CTextNode node;
        node.left = left;
        node.right = right;
        node.showLeft = showLeft;
        node.prefix = std::move(prefix);
        node.middle = std::move(middle);
        node.suffix = std::move(suffix);
        m_nodes.push_back(std::move(node));
        return static_cast<int>(m_nodes.size()) - 1;
    }
    // Only text leaves can be empty: every operator writes at least its symbol or word, and the Chinese text
    // keeps no token leaves.
    bool isEmpty(int index) const
    {
        const CTextNode& node = m_nodes[index];
        return node.left < 0 && node.token == nullptr && node.prefix.empty();
    }

    // Walks the tree with an explicit stack of (node, phase) pairs. A node puts itself back with
    // the next phase before pushing a child, so the child is finished first. For a node of A / a:
    // phase 0 writes "(" and queues A, phase 1 writes " / " and queues a, phase 2 writes ")".
    void render(int root, std::string& out) const
    {
        std::vector<std::pair<int, int>> work;  // node, phase
        work.emplace_back(root, 0);
        while (!work.empty()) {
            const int index = work.back().first;
            const int phase = work.back().second;
            work.pop_back();
            const CTextNode& node = m_nodes[index];
            if (node.left < 0) {
                if (node.token != nullptr) {
                    CExpressionHelper::appendTokenText(*node.token, out);
                } else {
                    out += node.prefix;
                }
                continue;
            }
            if (phase == 0) {
                out += node.prefix;
                // With the left operand hidden, control falls through to the middle step within
                // the same turn.
                if (node.showLeft) {
                    work.emplace_back(index, 1);
                    work.emplace_back(node.left, 0);
                    continue;
                }
            }
            if (phase <= 1) {
                out += node.middle;
                work.emplace_back(index, 2);
                work.emplace_back(node.right, 0);
                continue;
            }
            out += node.suffix;
        }
    }

    // The texts left on the stack, top first, joined with blanks.
    std::string renderStack(const std::vector<int>& stack) const
    {
        // A complete expression leaves one entry. Operands lacking an operator leave more: A then
        // B is written as "B A".
        std::string out;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it != stack.rbegin()) {
                out += ' ';
            }
            render(*it, out);
        }
        return out;
    }

private:
    std::vector<CTextNode> m_nodes;
};

// Tokens up to the first empty pointer.
std::size_t tokenCount(const CCommandConditionTokenList& tokens)
{
    std::size_t count = 0;
    while (count < tokens.size() && tokens[count]) {
        ++count;
    }
    return count;
}

// The two operands of an operator, right on top; false (and a debug line) when fewer than two are stacked.
bool popOperands(std::vector<int>& stack, int& left, int& right)
{
    // On failure nothing is popped, so callers can stop and still render what was stacked.
    if (stack.size() < 2) {
        QN_LOG_FMT(QN_LOG_DEBUG, "[cmdcond] [exps] stack size < 2");
        return false;
    }
    right = stack.back();
    stack.pop_back();
    left = stack.back();
    stack.pop_back();
    return true;
}

std::string keyOf(const CCommandConditionToken& token) { return utils::kpStockKey(token.m_strMarket, token.m_strCode); }

// The price type of the amount token selects how it is written. In case 0 the value is a ratio
// around 1, and the absolute difference makes 0.97 and 1.03 both come out as 0.03 before
// formatting, the wording around it giving the direction. Case 3 takes its number from
// m_nOperator, not from m_dValue.
std::string amountText(const CCommandConditionToken& amount)
{
    switch (amount.m_nPriceType) {
    case 0: return utils::formatDoubleNumber(std::fabs(amount.m_dValue - 1.0), 0x10002);
    case 3: return fmt::format("{}价差", amount.m_nOperator);
    default: return fmt::format("{}", amount.m_dValue);
    }
}

// Relies on the comparison enumerators being contiguous from CMD_COND_OP_EQUAL to
// CMD_COND_OP_LESS_EQUAL.
bool isComparison(int op) { return op >= CMD_COND_OP_EQUAL && op <= CMD_COND_OP_LESS_EQUAL; }

}  // namespace

// Replays the postfix order with node indexes instead of values. Each operator adds its own
// parentheses, so A a / 1 - reads "((A / a) - 1)", with the tokens' display names, and no priority
// is consulted.
std::string CExpressionHelper::toString(const CCommandConditionExpression& expression)
{
    const CCommandConditionTokenList& tokens = expression.m_tokens;
    const std::size_t count = tokenCount(tokens);
    CTextTree tree(count);
    std::vector<int> stack;
    for (std::size_t i = 0; i < count; ++i) {
        const CCommandConditionToken& token = *tokens[i];
        if (token.m_nTokenType != CMD_COND_TOKEN_OPERATOR) {
            stack.push_back(tree.addLeaf(&token));
            continue;
        }
        int left = -1;
        int right = -1;
        // An operator short of operands ends the reading; the text then covers only what came
        // before it.
        if (!popOperands(stack, left, right)) {
            break;
        }
        std::string middle = " ";
        middle += CCmdCondEnumsDataHelper::operatorSymbol(token.m_nOperator);
        middle += ' ';
        stack.push_back(tree.addNode(left, right, true, "(", std::move(middle), ")"));
    }
    return tree.renderStack(stack);
}

// Works like toString, but first recognises fixed runs of tokens by the tag or type of their first
// token and folds each run into one leaf with a ready phrase. The remaining tokens are handled
// singly. The brief form leaves out the name of the latest price.
std::string CExpressionHelper::toStringCN(const CCommandConditionExpression& expression, bool brief)
{
    const CCommandConditionTokenList& tokens = expression.m_tokens;
    const std::size_t count = tokenCount(tokens);
    if (count == 0) {
        return std::string();
    }
    bool hasAnd = false;
    bool hasOr = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (tokens[i]->m_nTokenType == CMD_COND_TOKEN_OPERATOR) {
            hasAnd = hasAnd || tokens[i]->m_nOperator == CMD_COND_OP_AND;
            hasOr = hasOr || tokens[i]->m_nOperator == CMD_COND_OP_OR;
        }
    }
    // Parentheses around && and || are needed only when both occur, since a chain of one kind
    // means the same however it is grouped. The scan covers tokens inside folded runs as well.
    const bool mixed = hasAnd && hasOr;

    CTextTree tree(count);
    std::vector<int> stack;
    std::size_t i = 0;
    while (i < count) {
        const CCommandConditionToken& t0 = *tokens[i];
        const int tag = t0.m_nFieldId;
        const int type = t0.m_nTokenType;
        // Number of tokens this step consumes. The order of the tests matters: a highest or lowest
        // price tagged as pull-back is a run of five, and would be taken for a run of nine if the
        // bare type were tested first.
        std::size_t needed = 1;
        if (tag == CMD_COND_TAG_PULL_BACK &&
            (type == CMD_COND_TOKEN_PRICE || type == CMD_COND_TOKEN_HIGHEST_PRICE || type == CMD_COND_TOKEN_LOWEST_PRICE)) {
            needed = 5;
        } else if (tag == CMD_COND_TAG_CROSS_UP || tag == CMD_COND_TAG_CROSS_DOWN ||
                   tag == CMD_COND_TAG_LIMIT_UP_OPENED || tag == CMD_COND_TAG_LIMIT_DOWN_OPENED) {
            needed = 7;
        } else if (tag == CMD_COND_TAG_LIMIT_UP || tag == CMD_COND_TAG_LIMIT_DOWN) {
            needed = 3;
        } else if (type == CMD_COND_TOKEN_HIGHEST_PRICE || type == CMD_COND_TOKEN_LOWEST_PRICE) {
            needed = 9;
        }
        // Guards the fixed offsets read below. Unlike an operator short of operands, a truncated
        // run discards the whole text and returns an empty one.
        if (count - i < needed) {
            QN_LOG_FMT(QN_LOG_INFO, "[cmdcond] [exps] token size error");
            return std::string();
        }
        // Offsets count from the first token of the run and must stay below needed.
        auto at = [&](std::size_t k) -> const CCommandConditionToken& { return *tokens[i + k]; };

        if (needed == 5) {
            bool highest = false;
            // A highest price anywhere in the run selects the pull-back wording, otherwise the
            // rebound wording is used; the amount is the fourth token.
            for (std::size_t k = 0; k < 5; ++k) {
                highest = highest || at(k).m_nTokenType == CMD_COND_TOKEN_HIGHEST_PRICE;
            }
            stack.push_back(tree.addLeaf(nullptr, fmt::format(highest ? "最新价[{}]回撤 {}" : "最新价[{}]反弹 {}",
                                                              keyOf(t0), amountText(at(3)))));
        } else if (needed == 7 && (tag == CMD_COND_TAG_CROSS_UP || tag == CMD_COND_TAG_CROSS_DOWN)) {
            // The fourth token is the line being crossed and the fifth carries the level. The
            // line's name is dropped only in brief form and only for the latest price, so other
            // lines remain recognisable.
            const CCommandConditionToken& line = at(3);
            const bool up = tag == CMD_COND_TAG_CROSS_UP;
            if (!brief || line.m_nTokenType != CMD_COND_TOKEN_PRICE || line.m_nPriceType != PRICE_TYPE_LATEST) {
                stack.push_back(tree.addLeaf(nullptr, fmt::format(up ? "{}上穿{}" : "{}下穿{}", toString(line),
                                                                  at(4).m_dValue)));
            } else {
                stack.push_back(tree.addLeaf(nullptr, fmt::format(up ? "上穿{}" : "下穿{}", at(4).m_dValue)));
            }
        } else if (needed == 3) {
            // The first token supplies the instrument; the other two are skipped without being
            // read.
            stack.push_back(tree.addLeaf(
                nullptr, fmt::format(tag == CMD_COND_TAG_LIMIT_UP ? "涨停[{}]" : "跌停[{}]", keyOf(t0))));
        } else if (needed == 7) {
            stack.push_back(tree.addLeaf(
                nullptr, fmt::format(tag == CMD_COND_TAG_LIMIT_UP_OPENED ? "涨停开[{}]" : "跌停开[{}]", keyOf(t0))));
        } else if (needed == 9) {
            // The second token holds the level to break through and the seventh the amount of the
            // move back.
            stack.push_back(tree.addLeaf(
                nullptr, fmt::format(type == CMD_COND_TOKEN_HIGHEST_PRICE ? "最新价[{}]向上突破 {} 回撤 {}"
                                                                          : "最新价[{}]向下跌破 {} 反弹 {}",
                                     keyOf(t0), at(1).m_dValue, amountText(at(6)))));
        } else if (type == CMD_COND_TOKEN_OPERATOR) {
            int left = -1;
            int right = -1;
            if (!popOperands(stack, left, right)) {
                break;
            }
            const int op = t0.m_nOperator;
            const std::string symbol = CCmdCondEnumsDataHelper::operatorSymbol(op);
            if (op == CMD_COND_OP_AND || op == CMD_COND_OP_OR) {
                std::string middle = " ";
                middle += toStringCN(static_cast<ECommandConditionOperator>(op));
                middle += ' ';
                // In a mixed expression both kinds of node get parentheses, not just the one that
                // needs them.
                stack.push_back(tree.addNode(left, right, true, mixed ? "(" : "", std::move(middle), mixed ? ")" : ""));
            } else if (isComparison(op) && tag == CMD_COND_TAG_DAILY_RISE) {
                // t0 is the comparison operator itself here, so its own market and code must be
                // filled in for the label. The left operand is hidden, as the label stands for it.
                stack.push_back(
                    tree.addNode(left, right, false, fmt::format("日涨幅[{}] {} ", keyOf(t0), symbol), "", ""));
            } else if (isComparison(op) && tag == CMD_COND_TAG_ENTER_STATUS) {
                stack.push_back(tree.addNode(left, right, false, fmt::format("[{}]进入[", keyOf(t0)), "", "]时"));
            } else if (isComparison(op)) {
                // In brief form the latest price is an empty leaf; hiding it also drops the blank
                // before the symbol, giving "> 10" rather than " > 10" for a constant shown as 10.
                const bool showLeft = !tree.isEmpty(left);
                stack.push_back(
                    tree.addNode(left, right, showLeft, "", showLeft ? " " + symbol + " " : symbol + " ", ""));
            } else {
                stack.push_back(tree.addNode(left, right, true, "(", " " + symbol + " ", ")"));
            }
        } else if (type == CMD_COND_TOKEN_CONST && tag == CMD_COND_CONST_DAILY_RISE) {
            // The constant is stored as a ratio, so 1.05 is shown from 0.05; the sign is kept
            // here, and 0.95 gives a negative value.
            stack.push_back(tree.addLeaf(nullptr, utils::formatDoubleNumber(t0.m_dValue - 1.0, 0x10002)));
        } else if (brief && type == CMD_COND_TOKEN_PRICE && t0.m_nPriceType == PRICE_TYPE_LATEST) {
            // The empty leaf must still be pushed, or the following operator would find too few
            // operands.
            stack.push_back(tree.addLeaf(nullptr));
        } else {
            stack.push_back(tree.addLeaf(nullptr, toString(t0)));
        }
        // Skips the whole run, so its inner operators never reach the operand stack.
        i += needed;
    }
    return tree.renderStack(stack);
}

}  // namespace qnservice
