#include "programs/steno/stenowindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "audio/sdloutput.h"
#include "desktop/identity.h"

namespace steno {

using namespace qv::viewer;

KeyPress KeyPressOf(const QKeyEvent& e) {
    Qt::KeyboardModifiers mods = e.modifiers();
    bool ctrl = mods & Qt::ControlModifier;
    bool shift = mods & Qt::ShiftModifier;
    bool alt = mods & Qt::AltModifier;
    int k = e.key();
    auto of = [&](Key key) { return KeyPress::Of(key, ctrl, shift, alt); };
    if (k >= Qt::Key_F1 && k <= Qt::Key_F10) return of(static_cast<Key>(static_cast<int>(Key::F1) + (k - Qt::Key_F1)));
    if (k >= Qt::Key_F11 && k <= Qt::Key_F24)
        return of(static_cast<Key>(static_cast<int>(Key::F11) + (k - Qt::Key_F11)));
    switch (k) {
        case Qt::Key_Home: return of(Key::Home);
        case Qt::Key_End: return of(Key::End);
        case Qt::Key_PageUp: return of(Key::PageUp);
        case Qt::Key_PageDown: return of(Key::PageDown);
        case Qt::Key_Up: return of(Key::Up);
        case Qt::Key_Down: return of(Key::Down);
        case Qt::Key_Left: return of(Key::Left);
        case Qt::Key_Right: return of(Key::Right);
        case Qt::Key_Delete: return of(Key::Delete);
        case Qt::Key_Escape: return of(Key::Escape);
        case Qt::Key_Return:
        case Qt::Key_Enter: return of(Key::Enter);
        case Qt::Key_Tab: return of(Key::Tab);
        case Qt::Key_Backspace: return of(Key::Backspace);
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock: return of(Key::Modifier);
        default: break;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return KeyPress::Char(static_cast<char>('A' + (k - Qt::Key_A)), ctrl, shift, alt);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return KeyPress::Char(static_cast<char>('0' + (k - Qt::Key_0)), ctrl, shift, alt);
    if (k == Qt::Key_BracketRight) return KeyPress::Char(']', ctrl, shift, alt);
    if (k > 0x20 && k < 0x7F) return KeyPress::Char(static_cast<char>(k), ctrl, shift, alt);
    return of(Key::Other);
}

namespace {

QString Q(const std::string& s) { return qv::FromCp1252(s); }

}  // namespace

StenoWindow::StenoWindow(const std::string& currentDirectory, qv::SoundOutput* output) : ui_(this) {
    setObjectName("BASE");
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setWindowIcon(qv::ProgramIcon(qv::Program::Steno));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (!output) {
        ownOutput_ = std::make_unique<qv::SdlSoundOutput>();
        output = ownOutput_.get();
    }
    dialogs_ = std::make_unique<QtViewerDialogs>(this, ui_);
    viewer_ = std::make_unique<NotesViewer>(ui_, *dialogs_, *output, currentDirectory);
    dialogs_->Attach(viewer_.get(), [this] { Sync(); });
    viewer_->Start();

    pane_ = new NotesPane(*viewer_, this);
    pane_->onChanged = [this] { Sync(); };
    dialogs_->AttachPane(pane_);
    setCentralWidget(pane_);
    BuildToolBar();
    BuildStatusBar();
    BuildMenus();
    resize(1000, 700);

    // The sound device's thread only posts; the buffer work runs here.
    viewer_->SetSoundWakeup([this] {
        QMetaObject::invokeMethod(
            this, [this] { Run(kCmdBufferDone); }, Qt::QueuedConnection);
    });
    qApp->installEventFilter(this);
    Sync();
}

StenoWindow::~StenoWindow() {
    qApp->removeEventFilter(this);
    viewer_->SetSoundWakeup(nullptr);
    viewer_.reset();
}

QAction* StenoWindow::menuAction(int command) const {
    auto it = menuActions_.find(command);
    return it == menuActions_.end() ? nullptr : it->second;
}

QAction* StenoWindow::toolAction(int command) const {
    auto it = toolActions_.find(command);
    return it == toolActions_.end() ? nullptr : it->second;
}

void StenoWindow::BuildMenus() {
    MenuSet set = viewer_->menuSet();
    menuBar()->clear();
    menuActions_.clear();
    soundMenu_ = nullptr;
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu,
                                                                         const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (!item.submenu.empty()) {
                QMenu* sub = menu->addMenu(Q(item.text));
                fill(sub, item.submenu);
                continue;
            }
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            // The text after "\t" only shows the key; the keys themselves are the
            // viewer's, so no Qt shortcut is set.
            QAction* a = menu->addAction(Q(item.text));
            int cmd = item.command;
            a->setData(cmd);
            QObject::connect(a, &QAction::triggered, this, [this, cmd] { Run(cmd); });
            QObject::connect(a, &QAction::hovered, this, [this, cmd] { MenuHovered(cmd); });
            menuActions_[cmd] = a;
        }
    };
    for (const Menu& m : MenuBar(set)) {
        QMenu* menu = menuBar()->addMenu(Q(m.title));
        menu->setObjectName(QString(Q(m.title)).remove(QLatin1Char('&')));
        if (m.title == "S&ound") soundMenu_ = menu;
        // The menu help goes when the menu closes.
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
            SetStatus(0, QString());
            pane_->SetIdleText(QString());
        });
        fill(menu, m.items);
    }
    // The check items are the rows of the command table that say when they are checked.
    for (auto& [cmd, a] : menuActions_) {
        const CommandRow* row = FindCommand(cmd);
        a->setCheckable(row && row->checked);
    }
    builtMenus_ = set;
    menusBuilt_ = true;
}

void StenoWindow::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Tool Bar"));
    toolBar_->setObjectName("ToolBar");
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(32, 32));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolButton& b : ToolBarButtons()) {
        QString tip = Q(CommandString(b.command));
        QIcon icon = b.icon ? QIcon::fromTheme(QString::fromLatin1(b.icon)) : QIcon();
        QAction* a = icon.isNull() ? toolBar_->addAction(tip) : toolBar_->addAction(icon, tip);
        a->setToolTip(tip);
        a->setObjectName(b.image);
        int cmd = b.command;
        QObject::connect(a, &QAction::triggered, this, [this, cmd] { Run(cmd); });
        toolActions_[cmd] = a;
    }
    toolBar_->hide();
}

void StenoWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    bar->setMinimumHeight(25);
    // The bar's grey face (the palette's mid tone), its sunken parts and their text are
    // the palette's colours, so that a high-contrast palette reaches them.
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Mid);
    const char* names[] = {"MenuHelp", "ReporterCode", "Position", "Marks"};
    const char* descriptions[] = {"Menu help", "Reporter code", "Fold and stroke", "Marked section"};
    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel(bar);
        status_[i]->setObjectName(names[i]);
        status_[i]->setAccessibleDescription(QString::fromLatin1(descriptions[i]));
        status_[i]->setForegroundRole(QPalette::ButtonText);
        status_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status_[i]->setLineWidth(1);
        // Four equal parts while the texts fit; in a narrow window a part keeps the
        // width of its text (the menu help gives way first), and the window cannot
        // become narrower than the parts need.
        status_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        status_[i]->setMinimumWidth(1);
        bar->addPermanentWidget(status_[i], 1);
    }
    speedStatus_ = new QLabel(bar);
    speedStatus_->setObjectName("Speed");
    speedStatus_->setAccessibleDescription(QStringLiteral("Playback speed"));
    speedStatus_->setForegroundRole(QPalette::ButtonText);
    speedStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    speedStatus_->setLineWidth(1);
    bar->addPermanentWidget(speedStatus_, 0);
    speedStatus_->hide();
    bar->hide();
}

void StenoWindow::SetStatus(int part, const QString& text) {
    QLabel* label = status_[part];
    if (label->text() == text) return;
    label->setText(text);
    // Screen readers read the text as the part's name (a changed name is announced);
    // the columns' blanks are left out.
    label->setAccessibleName(text.simplified());
    if (part != 0)
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) +
                               2 * (label->margin() + label->frameWidth()) + 8);
}

void StenoWindow::MenuHovered(int command) {
    QString help = Q(NotesViewer::MenuHelp(command));
    if (viewer_->noteFileOpen())
        SetStatus(0, help);
    else
        pane_->SetIdleText(help);
}

void StenoWindow::StartProgram(const std::string& noteFile) {
    show();
    if (noteFile.empty()) {
        QTimer::singleShot(0, this, [this] { Run(kCmdOpen); });
        return;
    }
    QTimer::singleShot(0, this, [this, noteFile] {
        // A file that does not open was told why; the window stays without a note file.
        (void)viewer_->OpenNoteFile(noteFile);
        Sync();
    });
}

void StenoWindow::Run(int command) {
    bool active = isActiveWindow();
    viewer_->Run(command);
    Sync();
    if (active) TakeBackFocus();
}

void StenoWindow::TakeBackFocus() {
    // A dialog of the command closed and no window manager handed the focus back: the
    // main window takes it, so that the keys and a screen reader are in the notes pane
    // again (where the row a search found is read).
    if (!isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    // A window of the command still shown (Find Steno) keeps its turn.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) return;
    activateWindow();
}

void StenoWindow::Sync() {
    NotesViewer& v = *viewer_;
    bool open = v.noteFileOpen();
    if (!menusBuilt_ || builtMenus_ != v.menuSet()) BuildMenus();
    setWindowTitle(Q(v.Title()));
    for (auto& [cmd, a] : menuActions_) {
        a->setEnabled(v.Enabled(cmd));
        if (a->isCheckable()) a->setChecked(v.Checked(cmd));
        // The playback commands show the key the reporter gave them.
        const QString text = Q(v.MenuText(cmd));
        if (a->text() != text) a->setText(text);
    }
    if (soundMenu_) soundMenu_->menuAction()->setEnabled(v.SoundMenuEnabled());
    for (auto& [cmd, a] : toolActions_) a->setEnabled(v.Enabled(cmd));
    toolBar_->setVisible(v.ToolBarShown());
    statusBar()->setVisible(open);
    if (open) {
        SetStatus(1, Q(v.StatusReporter()));
        SetStatus(2, Q(v.StatusPosition()));
        SetStatus(3, Q(v.StatusMarks()));
        const QString speed = Q(v.StatusSpeed());
        if (speedStatus_->text() != speed) {
            speedStatus_->setText(speed);
            speedStatus_->setAccessibleName(speed.simplified());
        }
        speedStatus_->setVisible(!speed.isEmpty());
    } else {
        pane_->SetIdleText(QString());
    }
    // Maximising resizes the pane, which comes back here: the state is taken first.
    bool opened = open && !wasOpen_;
    wasOpen_ = open;
    if (opened) {
        showMaximized();
        pane_->RefitFont();
        pane_->setFocus();
    }
    pane_->Sync();
    if (v.quitRequested() && !closing_) {
        closing_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

bool StenoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || QApplication::activeModalWidget()) return false;
    if (QApplication::activePopupWidget()) return false;  // an open menu takes its keys
    auto* key = static_cast<QKeyEvent*>(event);
    bool consumed = viewer_->Key(KeyPressOf(*key));
    if (consumed) {
        Sync();
        TakeBackFocus();
    }
    return consumed;
}

void StenoWindow::closeEvent(QCloseEvent* event) {
    // A print job on a printer runs inside this window's command: it ends (or is
    // cancelled in its progress dialog) before the window can go.
    if (dialogs_->printing()) {
        event->ignore();
        return;
    }
    // If the viewer has already requested the quit, it is not asked a second time; otherwise
    // RequestClose can still refuse.
    if (viewer_->quitRequested() || viewer_->RequestClose()) {
        closing_ = true;
        if (dialogs_->findSteno()) dialogs_->findSteno()->close();
        event->accept();
        return;
    }
    event->ignore();
    // Asking may have changed the model even though the window stays, so the widgets are
    // refreshed.
    Sync();
}

}  // namespace steno
