/*
 * Draws the rows of a NotesViewer, passes clicks and wheel turns to it, and presents the rows to
 * screen readers as a list. The viewer holds the state: the pane measures its font, hands the
 * viewer the resulting cell sizes, and paints from the layout and rows it gives back. After input
 * the onChanged callback runs, and Sync then repaints what the viewer reports as changed. Sync
 * also publishes the accessible rows, whose items are kept by record number and dropped when their
 * record leaves the window.
 */
#include "programs/steno/notespane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <map>

#include "desktop/qtui.h"

namespace steno {

using namespace qv::viewer;

namespace {

// Takes the colour as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor Rgb(uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QString Text(const std::string& cp1252) { return qv::FromCp1252(cp1252); }

// A row colour of the viewer on this palette: black, the viewer's plain text, is the
// palette's text colour; the named colours (red, blue, green, yellow, the caret's
// white) stay as they are.
QColor RowColour(const QPalette& palette, uint32_t c) {
    // With a dark palette, text drawn in fixed black would be hard to see on the Base background.
    if (c == kBlack) return palette.color(QPalette::Text);
    return Rgb(c);
}

}  // namespace

// The object name is more than a label: PaneFactory finds the pane by it, so changing it here
// alone would lose the accessible rows. WA_OpaquePaintEvent promises that paintEvent covers every
// pixel it is asked for, as Qt then does not clear the area first.
NotesPane::NotesPane(NotesViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
    setObjectName("NotesPane");
    setAccessibleName(QStringLiteral("Steno notes"));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 300);
}

// Finds by halving the largest pixel size from 4 to 200 at which kFittedCharacters letters M fit
// in the allowed share of the width. Sizes up to `lo` are taken to fit and those above `hi` not
// to. If no size fits, the result is 4.
QFont NotesPane::FittedFont(const QString& face, int width) {
    QFont f(face);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    int target = static_cast<int>(width * kFittedWidthShare);
    int lo = 4, hi = 200;
    while (lo < hi) {
        // Rounding up is needed for the loop to end: with lo 7 and hi 8 it tries 8, and either
        // branch closes the gap. Rounded down it would try 7, set lo to 7 again and never stop.
        int mid = (lo + hi + 1) / 2;
        f.setPixelSize(mid);
        QFontMetrics m(f);
        if (m.horizontalAdvance(QString(kFittedCharacters, QLatin1Char('M'))) <= target)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The last size tried may have been one that was too wide, so the result is set once more.
    f.setPixelSize(lo);
    return f;
}

// No widget has the width -1, so Relayout is forced to measure the font again even if width and
// face are unchanged.
void NotesPane::RefitFont() {
    fittedWidth_ = -1;
    Relayout();
}

// Brings the fonts and the viewer's layout in line with the pane's size, the display face and the
// function key setting. The search for the text font is repeated only when the width or the face
// changed; the rest is done on each call.
void NotesPane::Relayout() {
    QString face = Text(viewer_.DisplayFontFace());
    if (width() != fittedWidth_ || face != fontFace_) {
        // The lower limit of 100 keeps the search meaningful for a very narrow pane. The true
        // width is what gets remembered, so the comparison above still matches next time.
        font_ = FittedFont(face, std::max(width(), 100));
        fontFace_ = face;
        fittedWidth_ = width();
    }
    QFontMetrics m(font_);
    LayoutInput in;
    in.width = width();
    in.height = height();
    // Cell sizes are kept at 1 or more, so the layout is never given a zero width or height to
    // work with.
    in.charWidth = std::max(1, m.horizontalAdvance(QLatin1Char('M')));
    in.lineHeight = std::max(1, m.lineSpacing());
    in.toolBarHeight = 0;  // the tool bar lies above the pane
    in.functionKeys = viewer_.FunctionKeysShown();
    viewer_.SetLayout(in);
    // The function keys' labels, in the display face: 12 characters fit in one button.
    int button = std::max(10, (width() - in.charWidth) / 10);
    keyFont_ = QFont(fontFace_);
    keyFont_.setStyleHint(QFont::TypeWriter);
    keyFont_.setFixedPitch(true);
    int px = 6;
    // Steps up until 12 letters no longer fit in a button less 4 pixels; px keeps the last size
    // that did. If 14 fits and 15 does not, px is 14. If even 6 is too wide, it stays 6.
    for (int s = 6; s < 60; ++s) {
        keyFont_.setPixelSize(s);
        if (QFontMetrics(keyFont_).horizontalAdvance(QString(12, QLatin1Char('M'))) > button - 4) break;
        px = s;
    }
    // The loop leaves the font at the size that failed, so the fitting one is set again.
    keyFont_.setPixelSize(px);
}

void NotesPane::SetIdleText(const QString& text) {
    idleText_ = text;
    // The text is drawn only while no note file is open, so otherwise no repaint is needed.
    if (!viewer_.noteFileOpen()) update();
}

// Repaints what changed since the last update and tells screen readers. A new layout is made first
// when the function keys or the display face changed, because the rectangles below are computed
// from it.
void NotesPane::Sync() {
    bool keys = viewer_.FunctionKeysShown();
    if (keys != viewer_.layoutInput().functionKeys || fontFace_ != Text(viewer_.DisplayFontFace())) Relayout();
    PaneUpdate u = viewer_.TakeUpdate();
    // Without a note file there are no rows to update singly, so the whole pane is repainted.
    if (u.full || !viewer_.noteFileOpen()) {
        update();
        PublishAccessibleRows();
        return;
    }
    const Layout& l = viewer_.layout();
    QRect rowsArea(0, l.y0, width(), (l.rows + 1) * l.H);
    // Moves the pixels already drawn instead of painting them again; Qt repaints the strip this
    // uncovers. A positive scroll moves the rows up: 3 rows of 20 pixels shift by -60. The header
    // lies outside the area and stays in place.
    if (u.scroll != 0) scroll(0, -u.scroll * l.H, rowsArea);
    for (const auto& d : u.rows) {
        QRect r(0, l.RowY(d.row), width(), l.H);
        // When only the count changed, the repaint is limited to two character cells and one pixel
        // from xCount.
        if (d.countOnly) r = QRect(l.xCount, l.RowY(d.row), 2 * l.W + 1, l.H);
        update(r);
    }
    PublishAccessibleRows();
}

// The new layout comes before Invalidate and the callback, so that whoever answers onChanged
// already works with the new sizes.
void NotesPane::resizeEvent(QResizeEvent*) {
    Relayout();
    viewer_.Invalidate();
    // The window follows (the status bar shows the caret's stroke); without a window,
    // the pane brings itself up to date.
    if (onChanged)
        onChanged();
    else
        Sync();
}

// Paints the background, then the header and rows that touch the area to be drawn, and the rules
// after them, so that a row's background fill cannot cover a rule.
void NotesPane::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QPalette& pal = palette();
    // This fill keeps the promise of WA_OpaquePaintEvent; without it, old pixels would remain
    // between the texts.
    p.fillRect(event->rect(), pal.color(QPalette::Base));
    if (!viewer_.noteFileOpen()) {
        if (!idleText_.isEmpty()) {
            p.setPen(pal.color(QPalette::Link));
            p.drawText(8, height() - 8, idleText_.trimmed());
        }
        return;
    }
    p.setFont(font_);
    const Layout& l = viewer_.layout();
    if (event->rect().top() < l.y0) PaintHeader(p);
    const auto& rows = viewer_.PaintedRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        QRect r(0, l.RowY(static_cast<int>(i)), width(), l.H);
        if (event->rect().intersects(r)) PaintRow(p, static_cast<int>(i), rows[i]);
    }
    // Rules, in the palette's link colour (blue in the standard palette).
    p.setPen(QPen(pal.color(QPalette::Link), 1));
    p.drawLine(l.ruleLeft, 0, l.ruleLeft, l.ruleBottomY);
    p.drawLine(l.ruleRight, 0, l.ruleRight, l.ruleBottomY);
    p.drawLine(0, l.ruleTopY, width(), l.ruleTopY);
    p.drawLine(0, l.ruleBottomY, width(), l.ruleBottomY);
    if (viewer_.FunctionKeysShown() && event->rect().bottom() >= l.fkeyTop) PaintFunctionKeys(p);
}

// Draws up to two lines of column headings. drawText places text by its baseline, so the font's
// ascent is added to the top of each line.
void NotesPane::PaintHeader(QPainter& p) {
    const Layout& l = viewer_.layout();
    HeaderView h = viewer_.Header();
    QFontMetrics m(font_);
    const QColor text = palette().color(QPalette::Text);
    int b1 = l.top + m.ascent();
    int b2 = l.header2 + m.ascent();
    p.setPen(text);
    p.drawText(l.xStroke, b1, Text(h.legendNumbers));
    p.drawText(l.xStroke, b2, Text(h.legendKeys));
    // The heading "Stroke" has its own starting column, xStrokeNumber; other headings start at
    // xNumber. The line under it uses the same choice, so the two stay aligned.
    bool strokeNumbers = h.number == "Stroke";
    p.setPen(RowColour(palette(), h.numberColour));
    p.drawText(strokeNumbers ? l.xStrokeNumber : l.xNumber, b1, Text(h.number));
    p.setPen(text);
    p.drawText(strokeNumbers ? l.xStrokeNumber : l.xNumber, b2, Text(h.numberUnder));
    // The first heading line decides for both: when time1 is empty, time2 is not drawn either. The
    // AVSYNC headings below work the same way.
    if (!h.time1.empty()) {
        p.drawText(l.xTime, b1, Text(h.time1));
        p.drawText(l.xTime, b2, Text(h.time2));
    }
    if (!h.translation.empty()) p.drawText(l.xTranslation, b2, Text(h.translation));
    if (!h.avsync1.empty()) {
        p.drawText(l.xAvsync, b1, Text(h.avsync1));
        p.drawText(l.xAvsync, b2, Text(h.avsync2));
    }
}

void NotesPane::PaintRow(QPainter& p, int row, const RowView& v) {
    const Layout& l = viewer_.layout();
    QFontMetrics m(font_);
    const QPalette& pal = palette();
    const QColor text = pal.color(QPalette::Text);
    int y = l.RowY(row);
    int base = y + m.ascent();
    // The full row is cleared first, so a text that became shorter or empty leaves nothing behind.
    p.fillRect(QRect(0, y, width(), l.H), pal.color(QPalette::Base));
    // A negative record marks a row past the last stroke, which stays blank.
    if (v.record < 0) return;
    if (!v.time.empty()) {
        p.setPen(text);
        p.drawText(l.xTime, base, Text(v.time));
    }
    p.setPen(RowColour(pal, v.numberColour));
    // A number of six characters starts at xStrokeNumber, the column used under the heading
    // "Stroke"; other lengths start at xNumber.
    p.drawText(v.number.size() == 6 ? l.xStrokeNumber : l.xNumber, base, Text(v.number));
    if (!v.count.empty()) {
        p.setPen(text);
        p.drawText(l.xCount, base, Text(v.count));
    }
    // The coloured bar spans kFittedCharacters cells whatever the stroke's length, and must be
    // filled before the stroke is drawn over it.
    if (v.strokeBackground != kNoBackground)
        p.fillRect(QRect(l.xStroke, y, kFittedCharacters * l.W, l.H), Rgb(v.strokeBackground));
    p.setPen(RowColour(pal, v.strokeColour));
    p.drawText(l.xStroke, base, Text(v.stroke));
    if (!v.translation.empty()) {
        p.setPen(RowColour(pal, v.translationColour));
        p.drawText(l.xTranslation, base, Text(v.translation));
    }
    if (!v.avsync.empty()) {
        p.setPen(text);
        p.drawText(l.xAvsync, base, Text(v.avsync));
    }
}

void NotesPane::PaintFunctionKeys(QPainter& p) {
    const Layout& l = viewer_.layout();
    // Whole-number division gives ten equal buttons and leaves the rest free at the right: a width
    // of 805 gives buttons of 80 and 5 unused pixels.
    int bw = l.fkeyWidth / 10;
    p.setFont(keyFont_);
    QFontMetrics m(keyFont_);
    const auto& keys = FunctionKeys();
    const QPalette& pal = palette();
    for (int k = 0; k < 10; ++k) {
        QRect r(l.fkeyLeft + k * bw, l.fkeyTop, bw, l.fkeyHeight);
        // A raised button face in the palette's button colours.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, pal.color(QPalette::Button));
        g.setColorAt(1, pal.color(QPalette::Mid));
        p.fillRect(r.adjusted(1, 1, -1, -1), g);
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(pal.color(QPalette::ButtonText));
        // The upper half holds the key's name, the lower half its label. For a button 40 high, the
        // halves start at 2 and 20 and are 18 high each.
        QRect top(r.left(), r.top() + 2, r.width(), r.height() / 2 - 2);
        QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2 - 2);
        p.drawText(top, Qt::AlignCenter, QStringLiteral("F%1").arg(k + 1));
        p.drawText(bottom, Qt::AlignCenter, QString::fromLatin1(keys[static_cast<size_t>(k)].label));
    }
    // Puts back the font of the rows, since the painter belongs to the caller.
    p.setFont(font_);
}

void NotesPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint pos = event->position().toPoint();
    viewer_.Click(pos.x(), pos.y());
    if (onChanged) onChanged();
}

void NotesPane::wheelEvent(QWheelEvent* event) {
    // A usual wheel reports 120 for one notch, while finer devices send smaller amounts, so the
    // rest is carried over. Three events of 50 add up to 150, which gives one step and leaves 30.
    // Division rounds towards zero, so -150 likewise gives -1 and leaves -30.
    wheelRemainder_ += event->angleDelta().y();
    int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps != 0) {
        viewer_.Wheel(steps);
        if (onChanged) onChanged();
    }
    // Accepted even when no full step was reached, so that the event does not go on to the parent
    // widget.
    event->accept();
}

// Screen readers: the pane is a list whose items are the records in the window, each
// read as the fold or stroke number its row shows, the stroke and its translation.
// An item stands for its record, not for a row, so that a caret that moves to another
// record (a page down keeps the caret's row) is a new item to the screen reader.
namespace {

class PaneAccessible;

// One list item, bound to a record number for its whole life. It keeps no text of its own: name,
// place and state are looked up in the viewer's painted rows on each request, so they follow the
// display. It has no QObject behind it, and its QPointer to the pane turns null if the pane is
// destroyed first, which makes the item invalid.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(NotesPane* pane, int record) : pane_(pane), record_(record) {}
    bool isValid() const override { return !pane_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return pane_ ? pane_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return pane_ ? QAccessible::queryAccessibleInterface(pane_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const RowView* v = View();
        if (!v) return QString();
        if (t == QAccessible::Name) return qv::FromCp1252(v->AccessibleText());
        if (t == QAccessible::Description) return qv::FromCp1252(v->AccessiblePosition());
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Screen readers expect screen coordinates, so the row's corner is mapped from the pane. A
    // record outside the window has an empty rectangle.
    QRect rect() const override {
        int row = Row();
        if (row < 0) return QRect();
        const Layout& l = pane_->viewer().layout();
        QPoint origin = pane_->mapToGlobal(QPoint(0, l.RowY(row)));
        return QRect(origin, QSize(pane_->width(), l.H));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        const RowView* v = View();
        // A screen reader may still hold an item whose record has scrolled away; it is then
        // reported as hidden and off screen.
        if (!v) {
            s.invisible = true;
            s.offscreen = true;
            return s;
        }
        if (v->caret) {
            s.selected = true;
            s.focused = pane_->hasFocus();
        }
        return s;
    }

    int record() const { return record_; }
    // The row the record is drawn in, or -1 when it left the window.
    int Row() const {
        // With top at 40, record 43 is looked for in row 3. The row must also hold that very
        // record, which guards against painted rows that do not match the number worked out from
        // top.
        if (!pane_) return -1;
        const auto& rows = pane_->viewer().PaintedRows();
        int row = record_ - pane_->viewer().top();
        if (!pane_->viewer().noteFileOpen() || row < 0 || row >= static_cast<int>(rows.size())) return -1;
        return rows[static_cast<size_t>(row)].record == record_ ? row : -1;
    }
    // The pointer leads into the viewer's painted rows, so it is used at once and not kept across
    // a change of the viewer.
    const RowView* View() const {
        int row = Row();
        return row < 0 ? nullptr : &pane_->viewer().PaintedRows()[static_cast<size_t>(row)];
    }
    // The name screen readers were last given (a change is announced).
    QString publishedName;

private:
    QPointer<NotesPane> pane_;
    int record_;
};

// The list that screen readers see. It makes row items on demand and is responsible for them: ids_
// maps each record to the id under which its item is registered with Qt, and an item goes when its
// record leaves the window or the list itself is destroyed.
class PaneAccessible : public QAccessibleWidget {
public:
    explicit PaneAccessible(NotesPane* pane)
        : QAccessibleWidget(pane, QAccessible::List, QStringLiteral("Steno notes")) {}
    // Registered items live in Qt's own table and would remain there after the list is gone if
    // they were not deleted here.
    ~PaneAccessible() override {
        for (auto& [record, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    NotesPane* pane() const { return static_cast<NotesPane*>(widget()); }
    NotesViewer& viewer() const { return pane()->viewer(); }

    // The rows that show a record (the rows past the last stroke are no items).
    int childCount() const override {
        if (!viewer().noteFileOpen()) return 0;
        int n = 0;
        for (const RowView& v : viewer().PaintedRows())
            if (v.record >= 0) ++n;
        return n;
    }
    QAccessibleInterface* child(int index) const override {
        // A child's index is also its row number, because the rows without a record come after all
        // the others.
        if (index < 0 || index >= childCount()) return nullptr;
        return Item(viewer().PaintedRows()[static_cast<size_t>(index)].record);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* row = dynamic_cast<const RowAccessible*>(child);
        // A null or foreign interface fails the cast and gives -1, Qt's answer for "not a child".
        return row ? row->Row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QPoint local = pane()->mapFromGlobal(QPoint(x, y));
        int row = viewer().layout().RowAt(local.y());
        return row >= 0 ? child(row) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!pane()->hasFocus()) return nullptr;
        return CaretItem();
    }
    // child() checks the range, so a caret outside the painted rows gives null and not a wrong
    // item.
    QAccessibleInterface* CaretItem() const {
        if (!viewer().noteFileOpen()) return nullptr;
        int row = viewer().caret() - viewer().top();
        return child(row);
    }

    // The item of a record in the window (made on first use).
    RowAccessible* Item(int record) const {
        // The same record gives the same item as long as it stays in the window, so a screen
        // reader can recognise it again.
        auto it = ids_.find(record);
        if (it != ids_.end()) return static_cast<RowAccessible*>(QAccessible::accessibleInterface(it->second));
        auto* item = new RowAccessible(pane(), record);
        ids_[record] = QAccessible::registerAccessibleInterface(item);
        // The first name is noted as already published, so that Refresh announces only later
        // changes.
        item->publishedName = item->text(QAccessible::Name);
        return item;
    }

    // Forgets the items of records that left the window and announces the new names
    // of those that stay (translation shown or hidden, a record deleted).
    void Refresh() {
        // The loop header has no increment because erase() already returns the next entry; only
        // the path that keeps an item steps on.
        for (auto it = ids_.begin(); it != ids_.end();) {
            auto* item = static_cast<RowAccessible*>(QAccessible::accessibleInterface(it->second));
            if (!item || item->Row() < 0) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = ids_.erase(it);
                continue;
            }
            QString name = item->text(QAccessible::Name);
            if (name != item->publishedName) {
                // Stored so that the next Refresh stays silent unless the name changes again.
                item->publishedName = name;
                QAccessibleEvent e(item, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&e);
            }
            ++it;
        }
    }

private:
    // Mutable because child() is const in Qt's interface but still has to add the items it makes
    // through Item().
    mutable std::map<int, QAccessible::Id> ids_;
};

// Answers for the notes pane alone. The cast confirms what the object name suggests, and null
// tells Qt that this factory has no interface for the object.
QAccessibleInterface* PaneFactory(const QString& className, QObject* object) {
    (void)className;
    if (object && object->objectName() == QLatin1String("NotesPane")) {
        auto* pane = dynamic_cast<NotesPane*>(object);
        if (pane) return new PaneAccessible(pane);
    }
    return nullptr;
}

}  // namespace

void NotesPane::PublishAccessibleRows() {
    auto* pane = dynamic_cast<PaneAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!pane) return;  // the factory is not installed
    // Done before the caret is compared, so a changed text is announced even when the caret stayed
    // on its record.
    pane->Refresh();
    // -1 stands for no caret while no file is open, so opening a file counts as a move and its
    // caret row is announced.
    int caret = viewer_.noteFileOpen() ? viewer_.caret() : -1;
    if (caret == publishedCaret_) return;
    int previous = publishedCaret_;
    publishedCaret_ = caret;
    QAccessibleInterface* item = pane->CaretItem();
    if (!item) return;
    // The caret row is the list's one selected item and, while the pane has the
    // keyboard focus, the focused one: the screen reader reads it out.
    if (previous >= 0 && previous - viewer_.top() >= 0 && previous <= viewer_.bottom()) {
        QAccessibleEvent unselected(pane->Item(previous), QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&unselected);
    }
    QAccessibleEvent selection(item, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    QAccessibleEvent within(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
    QAccessibleEvent descendant(this, QAccessible::ActiveDescendantChanged);
    // The pane's own event names the active row by its child index, for screen readers that follow
    // the list and not its items.
    descendant.setChild(pane->indexOfChild(item));
    QAccessible::updateAccessibility(&descendant);
    // Without the keyboard focus the selection is still reported, but no focus event is sent that
    // would draw the reader away from another widget.
    if (hasFocus()) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void NotesPane::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The list took the focus: the caret row is the item the screen reader reads. Qt
    // tells of the list's own focus after this event, so the row's follows it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto* pane = dynamic_cast<PaneAccessible*>(QAccessible::queryAccessibleInterface(this));
            // By the time the queued call runs, the focus may have moved on, so it is tested
            // again. Passing `this` as the context also makes Qt drop the call if the pane is
            // destroyed before then.
            if (!pane || !hasFocus()) return;
            if (QAccessibleInterface* item = pane->CaretItem()) {
                QAccessibleEvent focus(item, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

// To be called once at the start, before a pane's interface is first requested; otherwise Qt keeps
// its plain widget interface and PublishAccessibleRows finds nothing to work with.
void InstallNotesPaneAccessibility() { QAccessible::installFactory(PaneFactory); }

}  // namespace steno
