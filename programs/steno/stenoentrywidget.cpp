/*
 * Draws a steno outline row by row and turns key presses into edits of it. The entry model holds
 * the outline, the current row and the caret; the widget keeps only the font. keyPressEvent passes
 * each key it handles to the model and asks for a repaint, and paintEvent then reads everything
 * afresh from the model.
 */
#include "programs/steno/stenoentrywidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "programs/steno/stenofont.h"

namespace steno {

StenoEntry::StenoEntry(qv::StenoOutline& outline, const qv::PhoneticTable& table, QWidget* parent)
    : QWidget(parent), model_(outline, table), font_(CourierNew(16)) {
    setObjectName("EditSteno");
    setAccessibleName(QStringLiteral("Steno outline"));
    setFocusPolicy(Qt::StrongFocus);
    // 26 cells leave room for the 24 columns, the 4-pixel left margin and the caret bar.
    setMinimumSize(QFontMetrics(font_).horizontalAdvance(QString(26, QLatin1Char('M'))),
                   QFontMetrics(font_).lineSpacing() * 4);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Scrolling is worked out at each paint, so that the current row is the last visible one once it
// passes the bottom. With room for 4 lines and row 5 current, first is 5 - 3 = 2 and rows 2 to 5
// show.
void StenoEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font_);
    QFontMetrics m(font_);
    int w = m.horizontalAdvance(QLatin1Char('M'));
    int h = m.lineSpacing();
    const qv::StenoOutline& o = model_.outline();
    // The current row may lie just past the stored strokes, and is drawn all the same.
    int rows = std::max<int>(o.count, model_.row() + 1);
    int first = std::max(0, model_.row() - (height() / h - 1));
    for (int r = first; r < rows && r < qv::StenoOutline::kMaxStrokes; ++r) {
        // The current row shows the model's own text for it, the other rows their stored stroke.
        std::string text = r == model_.row() ? model_.rowText() : qv::RenderStroke(o.strokes[r]);
        int y = (r - first) * h;
        p.setPen(Qt::black);
        p.drawText(4, y + m.ascent(), QString::fromLatin1(text.c_str()));
        if (r == model_.row() && hasFocus()) {
            // The bar stands at the right edge of the caret's cell: caret 0 gives 4 + one cell
            // width.
            int x = 4 + (model_.caret() + 1) * w;
            p.fillRect(QRect(x, y + 1, 2, h - 2), Qt::black);
        }
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void StenoEntry::keyPressEvent(QKeyEvent* event) {
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: model_.Press(qv::EntryKey::Enter); break;
        case Qt::Key_Escape: model_.Press(qv::EntryKey::Escape); return;
        case Qt::Key_Backspace: model_.Press(qv::EntryKey::Backspace); break;
        case Qt::Key_Up: model_.Press(qv::EntryKey::Up); break;
        case Qt::Key_Down: model_.Press(qv::EntryKey::Down); break;
        case Qt::Key_Right: model_.Press(qv::EntryKey::Right); break;
        case Qt::Key_Insert: model_.Press(qv::EntryKey::Insert); break;
        case Qt::Key_Delete: model_.Press(qv::EntryKey::Delete, ctrl); break;
        default: {
            QString text = event->text();
            // Left to QWidget, which ignores the event, so that the parent can still act on it.
            if (text.isEmpty() || ctrl) {
                QWidget::keyPressEvent(event);
                return;
            }
            // Only printable ASCII reaches the model, which also keeps the cast to char lossless.
            for (QChar c : text)
                if (c.unicode() >= 0x20 && c.unicode() < 0x7F) model_.Type(static_cast<char>(c.unicode()));
            break;
        }
    }
    update();
}

void StenoEntry::mousePressEvent(QMouseEvent*) { setFocus(); }

}  // namespace steno
