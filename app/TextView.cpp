/*
 * Shows a byte string it does not own as read-only, scrollable text. SetSource takes a pointer to
 * the bytes; the owner calls TextChanged after replacing them, or TextAppended after adding to the
 * end. Reindex records where each line starts and the widest line, and these set the scroll
 * ranges. Lines are decoded and tab-expanded only when painted, copied or hit by the mouse. A
 * selection runs between anchor_ and cursor_, which are line and column positions in the decoded
 * line. An optional colourer supplies coloured or bold spans for each painted line.
 */
#include "app/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstring>

namespace tarvelo {

namespace {

// Pixels left free before the first column.
constexpr int Margin = 4;
constexpr int TabWidth = 8;

QString ExpandTabs(QString text) {
    if (!text.contains(QLatin1Char('\t'))) {
        return text;
    }
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // Tab stops fall every eight columns of the expanded text, so "ab\tc" becomes "ab",
            // six spaces and then "c" at column 8.
            result.append(QString(TabWidth - result.size() % TabWidth, QLatin1Char(' ')));
        } else {
            result.append(c);
        }
    }
    return result;
}

}  // namespace

// Rejects overlong forms, UTF-16 surrogates, code points above 0x10FFFF and broken sequences. The
// lead bytes C0, C1 and F5 to FF are refused at once.
bool IsValidUtf8(std::string_view bytes) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            // The mask tests the top bit of all eight bytes. If any bit is set, the loop goes on
            // to the byte-by-byte step.
            if ((chunk & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        int length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A lead byte whose sequence would run past the end fails.
        if (end - p < length) {
            return false;
        }
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        // For example, E0 80 80 gives 0 < 0x800, ED A0 80 gives 0xD800 and F4 90 80 80 gives
        // 0x110000, and all three are refused.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        p += length;
    }
    return true;
}

// Both scroll bars stay visible even when the text fits.
TTextView::TTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateMetrics();
}

void TTextView::SetSource(const std::string* bytes, bool declaredUtf8) {
    bytes_ = bytes;
    declaredUtf8_ = declaredUtf8;
    // A null source counts as UTF-8, and so does any declared source, whatever the bytes hold.
    utf8_ = declaredUtf8 || !bytes_ || IsValidUtf8(*bytes_);
    TextChanged();
}

// Also clears the selection and scrolls back to the top left, as the old positions may not exist
// in the new text.
void TTextView::TextChanged() {
    lineStarts_.clear();
    widestLine_ = 0;
    anchor_ = cursor_ = Position{};
    Reindex(0);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void TTextView::TextAppended() {
    std::size_t from = 0;
    // The last line is indexed again because appended bytes may continue it. With "ab\nc" the
    // starts are 0 and 3; after "d\n" is appended, start 3 is dropped and found again.
    if (!lineStarts_.empty()) {
        from = lineStarts_.back();
        lineStarts_.pop_back();
    }
    // Only the re-indexed tail is checked. Once it fails, the whole text is shown as Latin-1 and
    // never switches back.
    if (bytes_ && utf8_ && !declaredUtf8_ && !IsValidUtf8(std::string_view(*bytes_).substr(from))) {
        utf8_ = false;  // shown as Latin-1 from now on, as a whole text of these bytes is
    }
    Reindex(from);
}

void TTextView::Reindex(std::size_t from) {
    if (bytes_) {
        const std::string& text = *bytes_;
        const std::size_t size = text.size();
        std::size_t start = from;
        const char* base = text.data();
        // Empty text has no lines, and a final line break adds no empty last line, so "a\n" has
        // one line.
        while (start < size) {
            lineStarts_.push_back(start);
            // The line ends at its first CR or LF; CR LF is one line break.
            const void* lfAt = std::memchr(base + start, '\n', size - start);
            const std::size_t lf = lfAt ? static_cast<const char*>(lfAt) - base : size;
            const void* crAt = std::memchr(base + start, '\r', lf - start);
            std::size_t end = lf;
            std::size_t next = lf + 1;
            if (crAt) {
                end = static_cast<const char*>(crAt) - base;
                // In "a\r\nb" the CR at 1 sits directly before the LF at 2, so the next line
                // starts at 3. In "a\rb\n" the lone CR ends the line and the next starts at 2.
                next = end + 1 == lf ? lf + 1 : end + 1;
            }
            // Width is counted in bytes, before decoding and tab expansion.
            widestLine_ = std::max(widestLine_, end - start);
            start = next;
        }
    }
    UpdateScrollBars();
    viewport()->update();
}

QString TTextView::Decode(std::size_t start, std::size_t end) const {
    // Callers must have checked that bytes_ is set.
    const char* data = bytes_->data() + start;
    const auto length = static_cast<qsizetype>(end - start);
    return utf8_ ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
}

QString TTextView::Line(int index) const {
    if (!bytes_ || index < 0 || index >= LineCount()) {
        return {};
    }
    const std::size_t start = lineStarts_[static_cast<std::size_t>(index)];
    // A line ends where the next one starts, so its break (LF, CR LF or a lone CR) is trimmed from
    // the end.
    std::size_t end =
        index + 1 < LineCount() ? lineStarts_[static_cast<std::size_t>(index) + 1] : bytes_->size();
    if (end > start && (*bytes_)[end - 1] == '\n') {
        --end;
    }
    if (end > start && (*bytes_)[end - 1] == '\r') {
        --end;
    }
    return ExpandTabs(Decode(start, end));
}

QString TTextView::Text() const {
    QString text;
    for (int i = 0; i < LineCount(); ++i) {
        // Every line, the last included, is followed by '\n', whatever break the bytes used.
        text += Line(i);
        text += QLatin1Char('\n');
    }
    return text;
}

QString TTextView::SelectedText() const {
    // Anchor and cursor may lie in either order; min and max give the start and end of the
    // selection.
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    QString text;
    for (int i = from.line; i <= to.line && i < LineCount(); ++i) {
        const QString line = Line(i);
        const int first = i == from.line ? from.column : 0;
        const int last = i == to.line ? to.column : static_cast<int>(line.size());
        // Middle lines are taken whole and joined by '\n'. max keeps a column beyond a line's end
        // from giving a negative length.
        text += line.mid(first, std::max(0, last - first));
        if (i != to.line) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

void TTextView::SelectAll() {
    anchor_ = Position{};
    cursor_ = LineCount() == 0
                  ? Position{}
                  : Position{LineCount() - 1, static_cast<int>(Line(LineCount() - 1).size())};
    if (cursor_ == anchor_ && LineCount() > 1) {
        cursor_ = Position{LineCount() - 1, 0};
    }
    viewport()->update();
}

void TTextView::Copy() const {
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

void TTextView::SetColourer(TLineColourer colourer) {
    colourer_ = std::move(colourer);
    viewport()->update();
}

void TTextView::UpdateMetrics() {
    const QFontMetricsF metrics(font());
    // Both metrics are at least 1, because line and column positions are found by dividing by
    // them.
    lineHeight_ = std::max(1, qCeil(metrics.lineSpacing()));
    // Every column is given the width of "M".
    charWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    ascent_ = qRound(metrics.ascent());
    UpdateScrollBars();
}

void TTextView::UpdateScrollBars() {
    const int visibleLines = std::max(1, viewport()->height() / lineHeight_);
    verticalScrollBar()->setPageStep(visibleLines);
    verticalScrollBar()->setSingleStep(1);
    // The top line can go only so far that a full page still shows. With 100 lines and 30 visible,
    // the range is 0 to 70.
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - visibleLines));
    // The width is one character more than the widest line, plus both margins. It is capped at
    // 2^30 so the int conversion cannot overflow.
    const qreal widest = static_cast<qreal>(widestLine_ + 1) * charWidth_ + 2 * Margin;
    const int width = static_cast<int>(std::min<qreal>(widest, 1 << 30));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(qRound(charWidth_ * 2));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void TTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMetrics();
    }
}

void TTextView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setFont(font());
    const int first = verticalScrollBar()->value();
    // Two extra lines cover the partly visible lines at the edges.
    const int count = viewport()->height() / lineHeight_ + 2;
    const int left = Margin - horizontalScrollBar()->value();
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const QColor text = palette().color(QPalette::Text);
    std::vector<TColourSpan> spans;
    for (int i = first; i < first + count && i < LineCount(); ++i) {
        const int top = (i - first) * lineHeight_;
        const QString line = Line(i);
        if (HasSelection() && i >= from.line && i <= to.line) {
            const int start = i == from.line ? from.column : 0;
            // On lines before the last selected one, the highlight runs one column past the text
            // to mark the line break.
            const int end = i == to.line ? to.column : static_cast<int>(line.size()) + 1;
            painter.fillRect(
                QRectF(left + start * charWidth_, top, (end - start) * charWidth_, lineHeight_),
                palette().color(QPalette::Highlight));
        }
        spans.clear();
        // Lines of 4096 characters or more are drawn without colouring.
        if (colourer_ && line.size() < 4096) {
            colourer_(line, spans);
        }
        // Plain stretches between the coloured ones, then the coloured ones.
        std::vector<int> colourOf(static_cast<std::size_t>(line.size()), -1);
        for (std::size_t s = 0; s < spans.size(); ++s) {
            const int end = std::min<int>(spans[s].start + spans[s].length, line.size());
            for (int c = std::max(0, spans[s].start); c < end; ++c) {
                colourOf[static_cast<std::size_t>(c)] = static_cast<int>(s);
            }
        }
        // Only the columns on screen are drawn.
        const int firstColumn = std::max(0, static_cast<int>(-left / charWidth_) - 1);
        const int lastColumn = std::min<int>(
            line.size(), firstColumn + static_cast<int>(viewport()->width() / charWidth_) + 3);
        int runStart = firstColumn;
        // Draws one run per stretch of equal colour, and reaching lastColumn flushes the final
        // run. A line no longer than firstColumn draws nothing.
        for (int c = runStart + 1; c <= lastColumn; ++c) {
            if (c < lastColumn && colourOf[static_cast<std::size_t>(c)] ==
                                      colourOf[static_cast<std::size_t>(runStart)]) {
                continue;
            }
            const int span = colourOf[static_cast<std::size_t>(runStart)];
            QFont font = painter.font();
            // The font is reset on every run, so bold from one span does not carry over to the
            // next.
            font.setBold(span >= 0 && spans[static_cast<std::size_t>(span)].bold);
            painter.setFont(font);
            painter.setPen(span >= 0 ? spans[static_cast<std::size_t>(span)].colour : text);
            painter.drawText(QPointF(left + runStart * charWidth_, top + ascent_),
                             line.mid(runStart, c - runStart));
            runStart = c;
        }
    }
}

TTextView::Position TTextView::PositionAt(const QPoint& point) const {
    const int line = std::clamp(verticalScrollBar()->value() + point.y() / lineHeight_, 0,
                                std::max(0, LineCount() - 1));
    const int x = point.x() - Margin + horizontalScrollBar()->value();
    // The column rounds to the nearest character boundary: x = 13 with 8-pixel characters gives
    // 1.625, so column 2. Beyond the text it clamps to the line end.
    const int column = std::clamp(qRound(x / charWidth_), 0, static_cast<int>(Line(line).size()));
    return {line, column};
}

void TTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A press collapses the selection to one point; dragging then moves only cursor_.
        anchor_ = cursor_ = PositionAt(event->position().toPoint());
        viewport()->update();
    }
}

void TTextView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        cursor_ = PositionAt(event->position().toPoint());
        viewport()->update();
    }
}

void TTextView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Keys only copy or scroll the view; anchor_ and cursor_ are left where they are.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        vertical->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        vertical->setValue(vertical->maximum());
    } else if (event->key() == Qt::Key_Up) {
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (event->key() == Qt::Key_Down) {
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (event->key() == Qt::Key_PageUp) {
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (event->key() == Qt::Key_PageDown) {
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (event->key() == Qt::Key_Left) {
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (event->key() == Qt::Key_Right) {
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (event->key() == Qt::Key_Home) {
        horizontal->setValue(0);
    } else if (event->key() == Qt::Key_End) {
        horizontal->setValue(horizontal->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &TTextView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    // Copy is enabled only with a selection, and Select All only when there is a line.
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"), this, &TTextView::SelectAll);
    all->setEnabled(LineCount() > 0);
    menu.exec(event->globalPos());
}

}  // namespace tarvelo
