/*
 * Produces colour spans for one line of text from a few regular expressions per language. Each
 * AddMatches call appends one span per match, so later categories come after earlier ones in the
 * vector. The patterns are function-local statics, compiled once on first use. Pascal lines get
 * keywords, numbers, strings and comments; XML lines get tag parts, attribute names and values,
 * and comments.
 */
#include "app/Highlighters.h"

#include <QRegularExpression>

namespace tarvelo {

namespace {

const QColor Keyword(0, 0, 160);
const QColor Number(0, 128, 128);
const QColor String(160, 0, 0);
const QColor Comment(0, 128, 0);
const QColor Attribute(128, 0, 128);

// group selects the capture that becomes the span, so one pattern can colour an attribute name and
// its value separately.
void AddMatches(const QRegularExpression& pattern, const QString& line, const QColor& colour,
                bool bold, std::vector<TColourSpan>& spans, int group = 0) {
    for (auto it = pattern.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        spans.push_back({static_cast<int>(match.capturedStart(group)),
                         static_cast<int>(match.capturedLength(group)), colour, bold});
    }
}

}  // namespace

void ColourPascalLine(const QString& line, std::vector<TColourSpan>& spans) {
    // \b on both sides keeps words such as "ending" or "format" from colouring their keyword
    // parts; matching ignores case, as Pascal does.
    static const QRegularExpression keywords(
        QStringLiteral("\\b(?:and|array|as|begin|case|class|const|constructor|destructor|div|do|"
                       "downto|else|end|except|exit|false|finally|for|function|if|"
                       "implementation|inherited|interface|is|mod|nil|not|of|or|out|override|"
                       "private|procedure|property|protected|public|published|raise|read|"
                       "record|repeat|set|then|to|true|try|type|unit|until|uses|var|virtual|"
                       "while|with|write|xor)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Decimal integers and reals, or $-prefixed hex such as $1F.
    static const QRegularExpression numbers(
        QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b|\\$[0-9A-Fa-f]+"));
    static const QRegularExpression strings(QStringLiteral("'[^']*'"));
    // Each line is coloured alone, so a { or (* comment not closed on this line is coloured to the
    // end of the line.
    static const QRegularExpression comments(
        QStringLiteral("//.*$|\\{[^}]*\\}?|\\(\\*.*?(?:\\*\\)|$)"));
    // Later spans win: strings and comments over keywords inside them.
    AddMatches(keywords, line, Keyword, true, spans);
    AddMatches(numbers, line, Number, false, spans);
    AddMatches(strings, line, String, false, spans);
    AddMatches(comments, line, Comment, false, spans);
}

void ColourXmlLine(const QString& line, std::vector<TColourSpan>& spans) {
    // Matches tag starts such as <name, </name, <?xml and <!DOCTYPE, and the ends >, /> and ?>.
    static const QRegularExpression tags(QStringLiteral("</?[?!]?[\\w:.-]+|/?[?]?>"));
    static const QRegularExpression attributes(
        QStringLiteral("([\\w:.-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    // Added last, so its span follows any tag or attribute spans inside the comment.
    static const QRegularExpression comments(QStringLiteral("<!--.*?(?:-->|$)"));
    AddMatches(tags, line, Keyword, true, spans);
    AddMatches(attributes, line, Attribute, false, spans, 1);
    AddMatches(attributes, line, String, false, spans, 2);
    AddMatches(comments, line, Comment, false, spans);
}

}  // namespace tarvelo
