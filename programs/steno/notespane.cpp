/*
 * Paints the visible rows of a NotesViewer and passes clicks and wheel turns on to it. The viewer
 * holds the notes, the scroll position and the layout; the pane measures its fonts, hands the
 * sizes over in Relayout and paints at the positions the viewer computes from them. After a
 * change, Sync takes the viewer's pending update and repaints as little as it can. The
 * accessibility classes at the end read the same painted rows, so a screen reader is told what is
 * on the screen.
 */
#include "programs/steno/notespane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "desktop/qtui.h"

namespace steno {

using namespace qv::viewer;

namespace {

// Splits a colour packed as 0xRRGGBB: 0xFF0080 gives red 255, green 0, blue 128.
QColor Rgb(uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QString Text(const std::string& cp1252) { return qv::FromCp1252(cp1252); }

const QColor kRuleBlue(0, 0, 255);
const QColor kDarkBlue(0, 0, 128);

}  // namespace

NotesPane::NotesPane(NotesViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
    setObjectName("NotesPane");
    setAccessibleName("Steno notes");
    setAutoFillBackground(false);
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // exposed area itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 300);
}

// Finds the largest pixel size from 4 to 200 at which kFittedCharacters letters M fit in the given
// share of the width, by halving the range. Size 4 is the floor and is returned even when it does
// not fit.
QFont NotesPane::FittedFont(const QString& face, int width) {
    QFont f(face);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    int target = static_cast<int>(width * kFittedWidthShare);
    int lo = 4, hi = 200;
    while (lo < hi) {
        // Rounds up so that the range shrinks on every pass: with lo 4 and hi 5, rounding down
        // would try 4 again and never end.
        int mid = (lo + hi + 1) / 2;
        f.setPixelSize(mid);
        QFontMetrics m(f);
        if (m.horizontalAdvance(QString(kFittedCharacters, QChar('M'))) <= target) lo = mid;
        else hi = mid - 1;
    }
    // The last size tried may have been one that was too wide, so the found one is set again.
    f.setPixelSize(lo);
    return f;
}

void NotesPane::RefitFont() {
    // No widget has a width of -1, so Relayout is forced to fit the font anew.
    fittedWidth_ = -1;
    Relayout();
}

// The font search runs only when the width or the face has changed, but the layout is handed to
// the viewer on every call, since the height or the function keys may have changed alone.
void NotesPane::Relayout() {
    QString face = Text(viewer_.DisplayFontFace());
    if (width() != fittedWidth_ || face != fontFace_) {
        // The font is fitted to at least 100 pixels, while the real width is remembered below so
        // that the comparison above stays true to the widget.
        font_ = FittedFont(face, std::max(width(), 100));
        fontFace_ = face;
        fittedWidth_ = width();
    }
    QFontMetrics m(font_);
    LayoutInput in;
    in.width = width();
    in.height = height();
    // At least 1, so that the viewer gets no zero cell size to lay out or divide with.
    in.charWidth = std::max(1, m.horizontalAdvance(QChar('M')));
    in.lineHeight = std::max(1, m.lineSpacing());
    in.toolBarHeight = 0;  // the tool bar lies above the pane
    in.functionKeys = viewer_.FunctionKeysShown();
    viewer_.SetLayout(in);
    // The function keys' labels: 12 characters fit in one button.
    int button = std::max(10, (width() - in.charWidth) / 10);
    keyFont_ = QFont("Courier New");
    keyFont_.setStyleHint(QFont::TypeWriter);
    int px = 6;
    // Tries sizes upward and stops at the first that is too wide, with 4 pixels of the button kept
    // free. `px` holds the last size that fitted, or 6 when none did, and is set again after the
    // loop because the font may still have the size that failed.
    for (int s = 6; s < 60; ++s) {
        keyFont_.setPixelSize(s);
        if (QFontMetrics(keyFont_).horizontalAdvance(QString(12, QChar('M'))) > button - 4) break;
        px = s;
    }
    keyFont_.setPixelSize(px);
}

void NotesPane::SetIdleText(const QString& text) {
    idleText_ = text;
    // The text is painted only while no note file is open, so only then is a repaint needed.
    if (!viewer_.noteFileOpen()) update();
}

// To be called after the viewer has changed. A change of the function keys or the face redoes the
// layout first, so that the rectangles below are computed from current sizes. TakeUpdate then
// gives either a full repaint or a scroll with a list of changed rows.
void NotesPane::Sync() {
    bool keys = viewer_.FunctionKeysShown();
    if (keys != viewer_.layoutInput().functionKeys || fontFace_ != Text(viewer_.DisplayFontFace())) Relayout();
    PaneUpdate u = viewer_.TakeUpdate();
    if (u.full || !viewer_.noteFileOpen()) {
        update();
        return;
    }
    const Layout& l = viewer_.layout();
    QRect rowsArea(0, l.y0, width(), (l.rows + 1) * l.H);
    // Moves the pixels already drawn, and Qt repaints only the strip this uncovers: a scroll of 2
    // rows at 20 pixels each shifts the area up by 40.
    if (u.scroll != 0) scroll(0, -u.scroll * l.H, rowsArea);
    for (const auto& d : u.rows) {
        QRect r(0, l.RowY(d.row), width(), l.H);
        // When only the count has changed, two characters and one pixel are enough: 25 pixels at a
        // character width of 12.
        if (d.countOnly) r = QRect(l.xCount, l.RowY(d.row), 2 * l.W + 1, l.H);
        update(r);
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}

// A new width can change the font and with it the positions, so the layout comes first and Sync
// then repaints from it.
void NotesPane::resizeEvent(QResizeEvent*) {
    Relayout();
    viewer_.Invalidate();
    Sync();
}

// Draws only what the exposed rectangle touches: the header if it reaches above the first row, the
// rows it crosses, and the function keys if it reaches down to them. Without a note file there is
// just the idle text.
void NotesPane::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    if (!viewer_.noteFileOpen()) {
        if (!idleText_.isEmpty()) {
            p.setPen(kDarkBlue);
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
    // Rules.
    p.setPen(QPen(kRuleBlue, 1));
    // The rules come after the rows because PaintRow fills its row white across the full width and
    // would wipe them out.
    p.drawLine(l.ruleLeft, 0, l.ruleLeft, l.ruleBottomY);
    p.drawLine(l.ruleRight, 0, l.ruleRight, l.ruleBottomY);
    p.drawLine(0, l.ruleTopY, width(), l.ruleTopY);
    p.drawLine(0, l.ruleBottomY, width(), l.ruleBottomY);
    if (viewer_.FunctionKeysShown() && event->rect().bottom() >= l.fkeyTop) PaintFunctionKeys(p);
}

void NotesPane::PaintHeader(QPainter& p) {
    const Layout& l = viewer_.layout();
    HeaderView h = viewer_.Header();
    QFontMetrics m(font_);
    // drawText places text by its baseline, so the ascent is added to the top of the line.
    int b1 = l.top + m.ascent();
    int b2 = l.header2 + m.ascent();
    p.setPen(Qt::black);
    p.drawText(l.xStroke, b1, Text(h.legendNumbers));
    p.drawText(l.xStroke, b2, Text(h.legendKeys));
    // Stroke numbers have a column position of their own; PaintRow makes the same choice by the
    // length of the number, and the two must agree for heading and numbers to line up.
    bool strokeNumbers = h.number == "Stroke";
    p.setPen(Rgb(h.numberColour));
    p.drawText(strokeNumbers ? l.xStrokeNumber : l.xNumber, b1, Text(h.number));
    p.setPen(Qt::black);
    p.drawText(strokeNumbers ? l.xStrokeNumber : l.xNumber, b2, Text(h.numberUnder));
    // The first line stands for the pair: when it is empty, the second is not drawn either.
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
    int y = l.RowY(row);
    int base = y + m.ascent();
    // Clears the whole row even for a count-only update; Qt clips the drawing to the exposed part,
    // so the rest of the row is not disturbed.
    p.fillRect(QRect(0, y, width(), l.H), Qt::white);
    // A row without a record stays blank.
    if (v.record < 0) return;
    if (!v.time.empty()) {
        p.setPen(Qt::black);
        p.drawText(l.xTime, base, Text(v.time));
    }
    p.setPen(Rgb(v.numberColour));
    // A number of exactly six characters goes to the stroke number's position, any other length to
    // the ordinary one.
    p.drawText(v.number.size() == 6 ? l.xStrokeNumber : l.xNumber, base, Text(v.number));
    if (!v.count.empty()) {
        p.setPen(Qt::black);
        p.drawText(l.xCount, base, Text(v.count));
    }
    // Filled before the stroke is drawn, so that the colour lies behind the text, and over the
    // full stroke width however short the stroke is.
    if (v.strokeBackground != kNoBackground)
        p.fillRect(QRect(l.xStroke, y, kFittedCharacters * l.W, l.H), Rgb(v.strokeBackground));
    p.setPen(Rgb(v.strokeColour));
    p.drawText(l.xStroke, base, Text(v.stroke));
    if (!v.translation.empty()) {
        p.setPen(Rgb(v.translationColour));
        p.drawText(l.xTranslation, base, Text(v.translation));
    }
    if (!v.avsync.empty()) {
        p.setPen(Qt::black);
        p.drawText(l.xAvsync, base, Text(v.avsync));
    }
}

void NotesPane::PaintFunctionKeys(QPainter& p) {
    const Layout& l = viewer_.layout();
    // Whole pixels only: a width of 1005 gives ten buttons of 100 and leaves 5 pixels free at the
    // right.
    int bw = l.fkeyWidth / 10;
    p.setFont(keyFont_);
    QFontMetrics m(keyFont_);
    const auto& keys = FunctionKeys();
    for (int k = 0; k < 10; ++k) {
        QRect r(l.fkeyLeft + k * bw, l.fkeyTop, bw, l.fkeyHeight);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        g.setColorAt(1, QColor(0xC8, 0xC8, 0xC8));
        p.fillRect(r.adjusted(1, 1, -1, -1), g);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(Qt::black);
        // The key name takes the upper half and the label the lower, with 2 pixels kept free at
        // top and bottom: in a button 40 high, the name spans 2 to 20 and the label 20 to 38.
        QRect top(r.left(), r.top() + 2, r.width(), r.height() / 2 - 2);
        QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2 - 2);
        p.drawText(top, Qt::AlignCenter, QString("F%1").arg(k + 1));
        p.drawText(bottom, Qt::AlignCenter, QString::fromLatin1(keys[static_cast<size_t>(k)].label));
    }
    // Puts the notes font back, since this painter's font was the notes font on entry.
    p.setFont(font_);
}

void NotesPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint pos = event->position().toPoint();
    // The position is in the pane's own pixels, the same ones the layout is given in.
    viewer_.Click(pos.x(), pos.y());
    if (onChanged) onChanged();
}

void NotesPane::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units, but touchpads send smaller amounts, so the rest is carried over:
    // three events of 50 make 150, which is one step with 30 left. The division truncates toward
    // zero, so both directions behave alike.
    wheelRemainder_ += event->angleDelta().y();
    int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps != 0) {
        viewer_.Wheel(steps);
        if (onChanged) onChanged();
    }
    event->accept();
}

// Screen readers: the pane is a list, each visible row an item whose text is the
// fold or stroke number, the stroke and its translation.
namespace {

// Stands for a position on the screen, not for a certain stroke: it keeps the row number and looks
// the content up at each query, so after a scroll the same item speaks for the row now shown
// there. Rows are no QObjects, hence the null object; the parent is found through the pane.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(NotesPane* pane, NotesViewer* viewer, int row) : pane_(pane), viewer_(viewer), row_(row) {}
    bool isValid() const override { return pane_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(pane_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name && t != QAccessible::Value) return QString();
        const auto& rows = viewer_->PaintedRows();
        // The item may outlast its row when fewer rows are painted than before, so the index is
        // checked at each query.
        if (row_ < 0 || row_ >= static_cast<int>(rows.size())) return QString();
        return qv::FromCp1252(rows[static_cast<size_t>(row_)].AccessibleText());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const Layout& l = viewer_->layout();
        QPoint origin = pane_->mapToGlobal(QPoint(0, l.RowY(row_)));
        return QRect(origin, QSize(pane_->width(), l.H));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        const auto& rows = viewer_->PaintedRows();
        // Only the row with the caret is reported as selected and focused.
        if (row_ < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row_)].caret) s.selected = s.focused = true;
        return s;
    }

private:
    NotesPane* pane_;
    NotesViewer* viewer_;
    int row_;
};

// Makes the row items on demand and keeps their ids, where the index in `ids_` is the row number.
// The items are registered with QAccessible, so the destructor removes them there by id and does
// not delete them directly.
class PaneAccessible : public QAccessibleWidget {
public:
    PaneAccessible(NotesPane* pane, NotesViewer* viewer)
        : QAccessibleWidget(pane, QAccessible::List, "Steno notes"), viewer_(viewer) {}
    ~PaneAccessible() override {
        for (auto id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(viewer_->PaintedRows().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // The cast lets this const method fill the list of ids.
        auto* self = const_cast<PaneAccessible*>(this);
        // Fills the list without gaps, so that index and row stay equal: asking for row 3 first
        // registers rows 0 to 3.
        while (static_cast<int>(self->ids_.size()) <= index) {
            auto* row = new RowAccessible(static_cast<NotesPane*>(widget()), viewer_, static_cast<int>(ids_.size()));
            self->ids_.push_back(QAccessible::registerAccessibleInterface(row));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Finds only the items that child has already made.
        for (size_t i = 0; i < ids_.size(); ++i)
            if (QAccessible::accessibleInterface(ids_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    NotesViewer* viewer() const { return viewer_; }

private:
    NotesViewer* viewer_;
    std::vector<QAccessible::Id> ids_;
};

// Qt offers objects to its factories in turn; null passes the object on. The pane is recognised by
// the object name its constructor sets, so renaming it there would lose the row items, and the
// cast then confirms the type.
QAccessibleInterface* PaneFactory(const QString& className, QObject* object) {
    (void)className;
    if (object && object->objectName() == QLatin1String("NotesPane")) {
        auto* pane = dynamic_cast<NotesPane*>(object);
        if (pane) return new PaneAccessible(pane, &pane->viewer());
    }
    return nullptr;
}

}  // namespace

void InstallNotesPaneAccessibility() { QAccessible::installFactory(PaneFactory); }

}  // namespace steno
