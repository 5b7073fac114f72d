// The notes pane: the rows of the notes viewer drawn in the display font, with the
// header legends, the blue rules, the caret, the counting column, the marked section
// and the function-key bar. Moving one row scrolls the pixels and redraws only the
// rows that changed. The rows' own colours (caret, marks, deleted, untranslated, job
// dictionary, fold and stroke numbers) are the viewer's; the background, plain text,
// rules and the function-key bar take the pane's palette, so a high-contrast palette
// reaches them. To screen readers the pane is a list whose focused, selected item is
// the caret row.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>

#include "viewer/viewer.h"

namespace steno {

class NotesPane : public QWidget {
public:
    NotesPane(qv::viewer::NotesViewer& viewer, QWidget* parent = nullptr);

    // Called after every change of the model: applies the model's update (scroll,
    // rows, full repaint).
    void Sync();
    // Refits the display font to the width (24 characters in three tenths of it).
    void RefitFont();
    const QFont& displayFont() const { return font_; }
    // The function-key bar's labels: the display face, sized to fit 12 characters in
    // a button.
    const QFont& functionKeyFont() const { return keyFont_; }
    qv::viewer::NotesViewer& viewer() { return viewer_; }
    // Status text drawn at the bottom left while no note file is open (menu help).
    void SetIdleText(const QString& text);
    // Runs after the model changed through the pane (click, wheel).
    std::function<void()> onChanged;

    // The largest font of `face` whose 24 characters fit in `width` pixels.
    static QFont FittedFont(const QString& face, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintHeader(QPainter& p);
    void PaintRow(QPainter& p, int row, const qv::viewer::RowView& v);
    void PaintFunctionKeys(QPainter& p);
    void Relayout();
    // Tells screen readers what changed: row texts, and a caret that moved (focus,
    // selection and active descendant).
    void PublishAccessibleRows();

    qv::viewer::NotesViewer& viewer_;
    QFont font_;
    QFont keyFont_;
    QString fontFace_;
    int fittedWidth_ = -1;
    QString idleText_;
    int wheelRemainder_ = 0;
    int publishedCaret_ = -1;  // the caret record screen readers were last told of
};

// Makes the pane's rows readable by screen readers (installs the accessibility
// factory that gives the pane its list interface).
void InstallNotesPaneAccessibility();

}  // namespace steno
