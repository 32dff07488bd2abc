// Syntax colouring for the views: Object Pascal in the Code view, XML in the XML view.
// Colouring is switched off for very large texts, where it would slow down showing them.
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace tarvelo {

// Texts above this size are shown without colours.
inline constexpr std::size_t HighlightLimit = 512 * 1024;

class TPascalHighlighter : public QSyntaxHighlighter {
public:
    explicit TPascalHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<Rule> rules_;
    QTextCharFormat commentFormat_;
};

class TXmlHighlighter : public QSyntaxHighlighter {
public:
    explicit TXmlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat tagFormat_;
    QTextCharFormat attributeFormat_;
    QTextCharFormat valueFormat_;
    QTextCharFormat commentFormat_;
};

}  // namespace tarvelo
