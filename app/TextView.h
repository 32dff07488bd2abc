// TTextView: a read-only view of a large text with a fixed-pitch font and no wrapping. It
// shows bytes owned elsewhere, indexes their lines once and decodes and colours only the
// lines on screen, so a text of many megabytes shows at once. Copy and Select All are in its
// context menu; Ctrl+C copies.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tarvelo {

// A coloured stretch of a line: columns [start, start + length).
struct TColourSpan {
    int start;
    int length;
    QColor colour;
    bool bold = false;
};
using TLineColourer = std::function<void(const QString& line, std::vector<TColourSpan>& spans)>;

class TTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TTextView(QWidget* parent = nullptr);

    // The bytes to show (owned by the caller, alive while shown) and how to decode them:
    // UTF-8 when declaredUtf8 or valid UTF-8, Latin-1 otherwise. Call TextChanged after the
    // bytes change and TextAppended after bytes were only added at the end.
    void SetSource(const std::string* bytes, bool declaredUtf8);
    void TextChanged();
    void TextAppended();

    void SetColourer(TLineColourer colourer);

    int LineCount() const noexcept { return static_cast<int>(lineStarts_.size()); }
    QString Line(int index) const;  // tabs expanded
    QString Text() const;           // all lines, each ended by "\n"
    QString SelectedText() const;
    bool HasSelection() const noexcept { return anchor_ != cursor_; }

public slots:
    void SelectAll();
    void Copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Position {
        int line = 0;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };

    void Reindex(std::size_t from);
    void UpdateMetrics();
    void UpdateScrollBars();
    Position PositionAt(const QPoint& point) const;
    QString Decode(std::size_t start, std::size_t end) const;

    const std::string* bytes_ = nullptr;
    bool declaredUtf8_ = false;
    bool utf8_ = true;
    std::vector<std::size_t> lineStarts_;
    std::size_t widestLine_ = 0;  // in bytes, a bound for the columns
    TLineColourer colourer_;
    Position anchor_;
    Position cursor_;
    int lineHeight_ = 1;
    qreal charWidth_ = 1;  // fractional: rounding would drift along long lines
    int ascent_ = 0;
};

// True when bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes) noexcept;

}  // namespace tarvelo
