/*
 * Adds the translation tools to a dialog that owns a line edit: a menu bar with format tags,
 * special characters and look-ups, and a row of three spelling buttons. Everything acts on that
 * one edit, either inserting at the cursor or replacing the whole text. Text is Unicode in the
 * edit and code page 1252 in the rest of the program, so it is converted on each way in and out.
 * The spelling buttons go through RunSpellCheck, which fills a word list window from its model.
 */
#include "programs/steno/jobdictextras.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui.h"
#include "desktop/buttonrow.h"
#include "desktop/qtui.h"
#include "printcore/utillib.h"
#include "viewer/jobdictdialog.h"

namespace steno {

SpellCheckWindow::SpellCheckWindow(QWidget* parent, const qv::SpellCheckDialog& model) : QDialog(parent) {
    setObjectName("SPELLDCT");
    setWindowTitle(qv::FromCp1252(model.caption));
    auto* layout = new QVBoxLayout(this);
    list = new QListWidget(this);
    list->setObjectName("Words");
    list->setAccessibleName(QStringLiteral("Words"));
    for (const auto& item : model.items) list->addItem(qv::FromCp1252(item));
    layout->addWidget(list);
    qv::ButtonRow row = qv::MakeButtonRow(this, {{"&OK", "OK", qv::RowButton::Right, true}, {"&Cancel", "Cancel"}});
    connect(row[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(row[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    layout->addLayout(row.layout);
    // A negative value means no word is preselected. The scrolling comes after this, because
    // setting the current row can scroll the list by itself, and the model's top row should win
    // when it exists.
    if (model.selected >= 0) list->setCurrentRow(model.selected);
    if (model.top >= 0 && model.top < list->count())
        list->scrollToItem(list->item(model.top), QAbstractItemView::PositionAtTop);
    list->setFocus();
}

// On false the word is left as the caller passed it: the list did not open, the user cancelled, or
// OK was pressed with no row current.
bool RunSpellCheck(QWidget* parent, const std::string& listName, std::string& word, qv::UserInterface& ui) {
    qv::SpellCheckDialog model;
    if (!model.Open(listName, word, ui)) return false;
    SpellCheckWindow w(parent, model);
    if (w.exec() != QDialog::Accepted || w.list->currentRow() < 0) return false;
    word = model.Choose(w.list->currentRow());
    return true;
}

// Each entry pairs a menu command with a code page 1252 byte. The table is built on the first call
// and lives until the program ends, so the reference can be kept. Search it by command, not by
// offset: 40170 is not used, so 40171 sits at index 53, not 54.
const std::vector<SpecialCharacterItem>& SpecialCharacters() {
    // Accented letters, currency, typographic marks; "_" puts an underlined blank.
    static const std::vector<SpecialCharacterItem> chars = {
        {40117, 0xE1}, {40118, 0xE9}, {40119, 0xED}, {40120, 0xF3}, {40121, 0xFA}, {40122, 0xC1}, {40123, 0xC9},
        {40124, 0xCD}, {40125, 0xD3}, {40126, 0xDA}, {40127, 0xE0}, {40128, 0xE8}, {40129, 0xEC}, {40130, 0xF2},
        {40131, 0xF9}, {40132, 0xE2}, {40133, 0xEA}, {40134, 0xEE}, {40135, 0xF4}, {40136, 0xFB}, {40137, 0xE4},
        {40138, 0xEB}, {40139, 0xEF}, {40140, 0x80}, {40141, 0xF6}, {40142, 0xFC}, {40143, 0xC4}, {40144, 0xD6},
        {40145, 0xDC}, {40146, 0xF1}, {40147, 0xD1}, {40148, 0xE7}, {40149, 0xC7}, {40150, 0xDF}, {40151, 0xBF},
        {40152, 0xA1}, {40153, 0xA7}, {40154, 0xB6}, {40155, 0xA9}, {40156, 0xAE}, {40157, 0x99}, {40158, 0xB0},
        {40159, 0xB1}, {40160, 0xBD}, {40161, 0xBC}, {40162, 0xBE}, {40163, 0xA3}, {40164, 0xA5}, {40165, 0xA2},
        {40166, 0x97}, {40167, 0x96}, {40168, 0x85}, {40169, '_'},  {40171, 0x95},
    };
    return chars;
}

TranslationTools AddTranslationTools(QDialog& dialog, QVBoxLayout* layout, QLineEdit* edit,
                                     const qv::EditSettings& settings, qv::UtilityLibrary& utility,
                                     qv::UserInterface& ui) {
    TranslationTools tools;
    // Becomes null when the edit is destroyed, which is why the handlers test it first.
    QPointer<QLineEdit> target(edit);
    // QLineEdit::insert replaces the selection, or inserts at the cursor when nothing is selected,
    // and keeps to the edit's length limit.
    auto replaceSelection = [target](const std::string& cp1252) {
        if (target) target->insert(qv::FromCp1252(cp1252));
    };

    tools.menu = new QMenuBar(&dialog);
    tools.menu->setObjectName("PRTATTRS");
    // Keeps the menu inside the dialog on platforms such as macOS, which would otherwise move it
    // to the system's menu bar.
    tools.menu->setNativeMenuBar(false);
    layout->setMenuBar(tools.menu);
    QMenu* format = tools.menu->addMenu(QStringLiteral("&Format"));
    for (const qv::PrtAttrsItem& t : qv::PrtAttrsItems()) {
        if (t.label[0] != '<') continue;  // the format tags show the tag
        QAction* a = format->addAction(qv::FromCp1252(t.label));
        a->setData(t.command);
        // The text is copied into the handler, so it does not depend on the table entry later.
        QObject::connect(a, &QAction::triggered, [replaceSelection, text = t.text] { replaceSelection(text); });
    }
    QMenu* special = tools.menu->addMenu(QStringLiteral("&Special Characters"));
    for (const SpecialCharacterItem& t : SpecialCharacters()) {
        QAction* a = special->addAction(qv::FromCp1252(std::string(1, static_cast<char>(t.byte))));
        a->setData(t.command);
        QObject::connect(a, &QAction::triggered,
                         [replaceSelection, b = t.byte] { replaceSelection(qv::SpecialCharacterText(b)); });
    }
    QMenu* view = tools.menu->addMenu(QStringLiteral("&View"));
    QAction* definition = view->addAction(QStringLiteral("&Definition"));
    definition->setData(qv::kDefinitionCommand);
    // An empty answer leaves the edit alone; any other replaces its whole text, not just the
    // selection. The library is held by reference and must outlive the menu.
    QObject::connect(definition, &QAction::triggered, [target, &utility] {
        if (!target) return;
        std::string replacement = utility.LookUpDefinition(qv::ToCp1252(target->text()));
        if (!replacement.empty()) target->setText(qv::FromCp1252(replacement));
    });
    struct Lookup {
        const char* item;
        int command;
        qv::LookupKind kind;
    };
    for (const Lookup& l : {Lookup{"&General Lookup", qv::kGeneralLookupCommand, qv::LookupKind::General},
                            Lookup{"&Medical Lookup", qv::kMedicalLookupCommand, qv::LookupKind::Medical},
                            Lookup{"D&rug Lookup", qv::kDrugLookupCommand, qv::LookupKind::Drug}}) {
        QAction* a = view->addAction(QString::fromLatin1(l.item));
        a->setData(l.command);
        // The entry is copied because the list it comes from is gone after the loop; settings and
        // ui are references and must stay alive.
        QObject::connect(a, &QAction::triggered, [target, &settings, &ui, l] {
            // A look-up that cannot be opened was told why; one without a template does nothing.
            if (target) (void)qv::RunLookup(settings, l.kind, qv::ToCp1252(target->text()), ui);
        });
    }
    // The menu works only while the translation edit has the focus.
    auto follow = [menu = tools.menu, target](QWidget*, QWidget* now) {
        // Focus changes in other windows, or to no widget at all, leave the menu as it is.
        if (target && now && now->window() == target->window()) menu->setEnabled(now == target);
    };
    // The menu bar is the context object, so the connection ends with it. Without that the
    // application object, which lives longer, would call into a deleted menu.
    QObject::connect(qApp, &QApplication::focusChanged, tools.menu, follow);
    // Before the dialog is first shown no widget has the focus yet, so the menu starts enabled.
    tools.menu->setEnabled(edit->hasFocus() || dialog.focusWidget() == edit || !dialog.isVisible());

    auto* row = new QHBoxLayout;
    auto spellButton = [&](const char* text, const char* name, const std::string& list) {
        auto* b = new QPushButton(QString::fromLatin1(text), &dialog);
        b->setObjectName(name);
        b->setAccessibleName(QString::fromLatin1(text).remove(QLatin1Char('&')));
        // Otherwise Enter could press a spelling button in place of the dialog's default button.
        b->setAutoDefault(false);
        // The list name is copied, as the parameter may be a temporary. The whole text of the edit
        // is looked up and replaced, and the cursor goes to its end so that typing carries on
        // there.
        QObject::connect(b, &QPushButton::clicked, [target, list, &dialog, &ui] {
            if (!target) return;
            std::string word = qv::ToCp1252(target->text());
            if (!RunSpellCheck(&dialog, list, word, ui)) return;
            target->setText(qv::FromCp1252(word));
            target->setCursorPosition(static_cast<int>(target->text().size()));
            target->setFocus();
        });
        row->addWidget(b);
        return b;
    };
    tools.english = spellButton("&English", "English", qv::kEnglishList);
    tools.medical = spellButton("&Medical", "Medical", qv::kMedicalList);
    tools.legal = spellButton("&Legal", "Legal", qv::kLegalList);
    row->addStretch();
    layout->addLayout(row);
    return tools;
}

}  // namespace steno
