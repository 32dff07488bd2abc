#include "app/Highlighters.h"

namespace tarvelo {

namespace {

QTextCharFormat Format(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    format.setFontItalic(italic);
    return format;
}

// Block states of a comment that goes on in the next line.
constexpr int InBraceComment = 1;
constexpr int InParenComment = 2;
constexpr int InXmlComment = 1;

}  // namespace

TPascalHighlighter::TPascalHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    const QStringList keywords = {"and",
                                  "array",
                                  "begin",
                                  "case",
                                  "class",
                                  "const",
                                  "constructor",
                                  "destructor",
                                  "div",
                                  "do",
                                  "downto",
                                  "else",
                                  "end",
                                  "except",
                                  "finally",
                                  "for",
                                  "function",
                                  "if",
                                  "implementation",
                                  "inherited",
                                  "interface",
                                  "is",
                                  "mod",
                                  "nil",
                                  "not",
                                  "of",
                                  "or",
                                  "override",
                                  "private",
                                  "procedure",
                                  "property",
                                  "protected",
                                  "public",
                                  "published",
                                  "read",
                                  "record",
                                  "repeat",
                                  "then",
                                  "to",
                                  "try",
                                  "type",
                                  "unit",
                                  "until",
                                  "uses",
                                  "var",
                                  "virtual",
                                  "while",
                                  "with",
                                  "write",
                                  "xor",
                                  "true",
                                  "false",
                                  "string",
                                  "integer",
                                  "boolean",
                                  "out",
                                  "as",
                                  "set",
                                  "raise",
                                  "exit"};
    rules_.push_back(
        {QRegularExpression(QStringLiteral("\\b(?:") + keywords.join('|') + QStringLiteral(")\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         Format(QColor(0, 0, 160), true)});
    rules_.push_back({QRegularExpression(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b|\\$[0-9A-Fa-f]+")),
                      Format(QColor(0, 128, 128))});
    rules_.push_back({QRegularExpression(QStringLiteral("'[^']*'")), Format(QColor(160, 0, 0))});
    rules_.push_back(
        {QRegularExpression(QStringLiteral("//.*$")), Format(QColor(0, 128, 0), false, true)});
    commentFormat_ = Format(QColor(0, 128, 0), false, true);
}

void TPascalHighlighter::highlightBlock(const QString& text) {
    for (const Rule& rule : rules_) {
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            setFormat(static_cast<int>(match.capturedStart()),
                      static_cast<int>(match.capturedLength()), rule.format);
        }
    }
    // Block comments { ... } and (* ... *), which may span lines.
    setCurrentBlockState(0);
    qsizetype start = 0;
    int state = previousBlockState() > 0 ? previousBlockState() : 0;
    while (start < text.size()) {
        if (state == 0) {
            const qsizetype brace = text.indexOf(QLatin1Char('{'), start);
            const qsizetype paren = text.indexOf(QStringLiteral("(*"), start);
            if (brace < 0 && paren < 0) {
                break;
            }
            const bool isBrace = paren < 0 || (brace >= 0 && brace < paren);
            start = isBrace ? brace : paren;
            state = isBrace ? InBraceComment : InParenComment;
        }
        const QString close = state == InBraceComment ? QStringLiteral("}") : QStringLiteral("*)");
        const qsizetype end = text.indexOf(close, start);
        if (end < 0) {
            setFormat(static_cast<int>(start), static_cast<int>(text.size() - start),
                      commentFormat_);
            setCurrentBlockState(state);
            return;
        }
        setFormat(static_cast<int>(start), static_cast<int>(end + close.size() - start),
                  commentFormat_);
        start = end + close.size();
        state = 0;
    }
}

TXmlHighlighter::TXmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    tagFormat_ = Format(QColor(0, 0, 160), true);
    attributeFormat_ = Format(QColor(128, 0, 128));
    valueFormat_ = Format(QColor(160, 0, 0));
    commentFormat_ = Format(QColor(0, 128, 0), false, true);
}

void TXmlHighlighter::highlightBlock(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("</?[?!]?[\\w:.-]+|/?[?]?>"));
    static const QRegularExpression attribute(
        QStringLiteral("([\\w:.-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                  tagFormat_);
    }
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart(1)),
                  static_cast<int>(match.capturedLength(1)), attributeFormat_);
        setFormat(static_cast<int>(match.capturedStart(2)),
                  static_cast<int>(match.capturedLength(2)), valueFormat_);
    }
    setCurrentBlockState(0);
    qsizetype start =
        previousBlockState() == InXmlComment ? 0 : text.indexOf(QStringLiteral("<!--"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QStringLiteral("-->"), start);
        if (end < 0) {
            setFormat(static_cast<int>(start), static_cast<int>(text.size() - start),
                      commentFormat_);
            setCurrentBlockState(InXmlComment);
            return;
        }
        setFormat(static_cast<int>(start), static_cast<int>(end + 3 - start), commentFormat_);
        start = text.indexOf(QStringLiteral("<!--"), end + 3);
    }
}

}  // namespace tarvelo
