// The dialog binder on a small model: every kind of control shows its value, takes the
// user's change (by real key and mouse events), is read back on OK and put back on
// Cancel; enabled state follows the model's rule; a refused OK keeps the dialog open;
// controls addressed by id show their records and hand clicks, typing and choices to
// the model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>

#include "desktop/buttonrow.h"
#include "desktop/dialogbinder.h"
#include "tests/support/qttest.h"

namespace {

enum class Side { Left, Right, Both };

struct Model {
    bool ruled = false;
    Side side = Side::Left;
    std::string name = "Smith";
    int copies = 2;
    std::string printer = "Office";
    int speed = 10;
    bool NameEnabled() const { return ruled; }
    // Comparing whole models also catches a change that spilled into a field the user did not
    // touch.
    bool operator==(const Model&) const = default;
};

// Clicks near the left edge, at the indicator of a check box or radio button. The layout can
// stretch these widgets well past their label, and Qt ignores a click on the empty part, where the
// centre may lie.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

// A dialog of one control of each kind over a Model.
struct FieldDialog {
    // The binder works on this model's fields and on the dialog, so both are declared before it
    // and outlive it. The widgets below are children of the dialog, which deletes them.
    Model model;
    QDialog dialog;
    qv::DialogBinder binder{dialog};
    QCheckBox* ruled = nullptr;
    QRadioButton* left = nullptr;
    QRadioButton* right = nullptr;
    QRadioButton* both = nullptr;
    QLineEdit* name = nullptr;
    QSpinBox* copies = nullptr;
    QComboBox* printer = nullptr;
    QComboBox* speed = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    bool refuse = false;  // the OK check says no
    // Counts the runs of the OK check, so that tests can tell that OK ran it once and Cancel not
    // at all.
    int checks = 0;

    // Limits and combo box rows are set before the binder first shows the model; a value shown
    // earlier could be clipped to a default range or find no row to select.
    explicit FieldDialog(const Model& initial = {}) : model(initial) {
        auto* layout = new QVBoxLayout(&dialog);
        ruled = new QCheckBox("&Ruled", &dialog);
        left = new QRadioButton("&Left", &dialog);
        right = new QRadioButton("R&ight", &dialog);
        both = new QRadioButton("&Both", &dialog);
        name = new QLineEdit(&dialog);
        name->setMaxLength(8);
        copies = new QSpinBox(&dialog);
        copies->setRange(1, 99);
        printer = new QComboBox(&dialog);
        printer->addItems({"Office", "Back Room", "Caf\u00e9"});
        speed = new QComboBox(&dialog);
        // Each row shows a tenth of the number it carries: 0.5, 1 and 1.5 for 5, 10 and 15. The
        // model holds the carried number, not the text.
        for (int t : {5, 10, 15}) speed->addItem(QString::number(t / 10.0), t);
        for (QWidget* w : std::initializer_list<QWidget*>{ruled, left, right, both, name, copies, printer, speed})
            layout->addWidget(w);
        binder.Check(ruled, model.ruled);
        binder.Radios<Side>({{left, Side::Left}, {right, Side::Right}, {both, Side::Both}}, model.side);
        // The rule captures this dialog's address, as the OK check below does, so a FieldDialog
        // must stay where it was built.
        binder.Edit(name, model.name).EnabledWhen([this] { return model.NameEnabled(); });
        binder.Spin(copies, model.copies);
        binder.Combo(printer, model.printer);
        binder.ComboData(speed, model.speed);
        qv::ButtonRow row =
            qv::MakeButtonRow(&dialog, {{"&OK", "OK", qv::RowButton::Right, true}, {"&Cancel", "Cancel"}});
        layout->addLayout(row.layout);
        ok = row[0];
        cancel = row[1];
        // The check runs when OK is pressed, after the widgets were read into the model. Returning
        // false keeps the dialog open.
        binder.BindOkCancel(dialog, ok, cancel, [this] {
            ++checks;
            return !refuse;
        });
        binder.Show();
        dialog.show();
        dialog.activateWindow();
        // Key events, access keys and focus depend on an active window, so the tests wait for it
        // before acting.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

// One user action and its effect on a default model. The action is replayed on a fresh dialog for
// each way of closing: OK, Cancel and Escape.
struct FieldCase {
    const char* what;
    std::function<void(FieldDialog&)> act;  // what the user does
    std::function<void(Model&)> expected;   // the model after OK, from the initial one
};

const std::vector<FieldCase>& FieldCases() {
    static const std::vector<FieldCase> cases = {
        {"check box clicked", [](FieldDialog& d) { Click(d.ruled); }, [](Model& m) { m.ruled = true; }},
        {"check box by its access key",
         [](FieldDialog& d) {
             QTest::keyClick(&d.dialog, Qt::Key_R, Qt::AltModifier);
             // An access key clicks its button after a short animation.
             for (int i = 0; i < 250 && !d.ruled->isChecked(); ++i) QTest::qWait(20);
         },
         [](Model& m) { m.ruled = true; }},
        {"radio button clicked", [](FieldDialog& d) { Click(d.both); }, [](Model& m) { m.side = Side::Both; }},
        {"radio button by arrow key",
         [](FieldDialog& d) {
             // An arrow key moves the focus within the group and checks the button it reaches, so
             // one step down from Left selects Right.
             d.left->setFocus();
             QTest::keyClick(d.left, Qt::Key_Down);
         },
         [](Model& m) { m.side = Side::Right; }},
        {"edit typed (cut to its length, code page 1252)",
         [](FieldDialog& d) {
             Click(d.ruled);  // the edit is enabled only while ruled
             d.name->selectAll();
             QTest::keyClicks(d.name, "Caf");
             // The accented letter is sent as an event of its own that carries its Unicode text.
             // The model must receive it as the single byte E9.
             QTest::sendKeyEvent(QTest::Click, d.name, Qt::Key_Eacute, QString::fromUtf8("\u00e9"), Qt::NoModifier);
             QTest::keyClicks(d.name, " Jones");
         },
         [](Model& m) {
             m.ruled = true;
             m.name = "Caf\xe9 Jon";
         }},
        {"spin box stepped",
         [](FieldDialog& d) {
             d.copies->setFocus();
             // Two steps of one from the initial 2 give the expected 4.
             QTest::keyClick(d.copies, Qt::Key_Up);
             QTest::keyClick(d.copies, Qt::Key_Up);
         },
         [](Model& m) { m.copies = 4; }},
        {"combo box row by text",
         [](FieldDialog& d) {
             d.printer->setFocus();
             // Two rows down from "Office" pass "Back Room" and reach the row whose accented text
             // must come back in code page 1252.
             QTest::keyClick(d.printer, Qt::Key_Down);
             QTest::keyClick(d.printer, Qt::Key_Down);
         },
         [](Model& m) { m.printer = "Caf\xe9"; }},
        {"combo box row by data",
         [](FieldDialog& d) {
             d.speed->setFocus();
             // One row up from the row carrying 10 is the row carrying 5.
             QTest::keyClick(d.speed, Qt::Key_Up);
         },
         [](Model& m) { m.speed = 5; }},
        {"set by the program, not typed (read back on OK)",
         [](FieldDialog& d) {
             d.name->setText("Doe");
             d.copies->setValue(7);
             d.printer->setCurrentIndex(1);
         },
         [](Model& m) {
             m.name = "Doe";
             m.copies = 7;
             m.printer = "Back Room";
         }},
    };
    return cases;
}

TEST(DialogBinder, ShowsEveryKindOfControl) {
    // Each field differs from its default, so a control that was left unbound or not shown would
    // fail its check.
    Model initial;
    initial.ruled = true;
    initial.side = Side::Right;
    initial.name = "Caf\xe9";
    initial.copies = 3;
    initial.printer = "Back Room";
    initial.speed = 15;
    FieldDialog d(initial);
    EXPECT_TRUE(d.ruled->isChecked());
    EXPECT_FALSE(d.left->isChecked());
    EXPECT_TRUE(d.right->isChecked());
    EXPECT_FALSE(d.both->isChecked());
    EXPECT_EQ(d.name->text(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_TRUE(d.name->isEnabled());
    EXPECT_EQ(d.copies->value(), 3);
    EXPECT_EQ(d.printer->currentText(), "Back Room");
    EXPECT_EQ(d.speed->currentData().toInt(), 15);
    EXPECT_TRUE(d.ok->isDefault());
}

TEST(DialogBinder, OkReadsEveryControlBackAndCancelPutsTheModelBack) {
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.what);
        Model expected;
        // The case changes a default model, the same starting point as the dialog's own.
        c.expected(expected);
        {
            FieldDialog d;
            c.act(d);
            Click(d.ok);
            EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(d.dialog.isVisible());
            EXPECT_EQ(d.checks, 1);
            EXPECT_TRUE(d.model == expected) << "name " << d.model.name << " copies " << d.model.copies << " printer "
                                             << d.model.printer << " speed " << d.model.speed;
        }
        // Both ways of leaving must undo the action, although changes reach the model while the
        // dialog is still open.
        for (bool escape : {false, true}) {
            SCOPED_TRACE(escape ? "Escape" : "Cancel");
            FieldDialog d;
            c.act(d);
            if (escape)
                QTest::keyClick(&d.dialog, Qt::Key_Escape);
            else
                Click(d.cancel);
            EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
            // Rejecting skips the OK check, so a model that would be refused can still be
            // abandoned.
            EXPECT_EQ(d.checks, 0);
            EXPECT_TRUE(d.model == Model{}) << "name " << d.model.name;
        }
    }
}

TEST(DialogBinder, EnabledStateFollowsTheModel) {
    FieldDialog d;
    EXPECT_FALSE(d.name->isEnabled());
    Click(d.ruled);
    EXPECT_TRUE(d.model.ruled);  // the change reached the model at once
    EXPECT_TRUE(d.name->isEnabled());
    d.ruled->setChecked(false);  // a change by the program too
    EXPECT_FALSE(d.name->isEnabled());
    d.ruled->setFocus();
    QTest::keyClick(d.ruled, Qt::Key_Space);
    EXPECT_TRUE(d.name->isEnabled());
}

TEST(DialogBinder, AChangeKeepsWhatWasSetButNotYetRead) {
    // A value the program put in a widget (no signal the binder hears) survives the
    // model being shown again after another control changed.
    FieldDialog d;
    // With its signals blocked the spin box holds 9 while the model still has 2. The click on Both
    // makes the binder show the model again; unless it reads the widgets first, the 9 would be
    // overwritten with 2.
    d.copies->blockSignals(true);
    d.copies->setValue(9);
    d.copies->blockSignals(false);
    Click(d.both);
    EXPECT_EQ(d.copies->value(), 9);
    EXPECT_EQ(d.model.copies, 9);
}

TEST(DialogBinder, ARefusedOkKeepsTheDialogOpenAsTheUserLeftIt) {
    FieldDialog d;
    d.refuse = true;
    d.copies->setValue(12);
    Click(d.ok);
    EXPECT_EQ(d.checks, 1);
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_EQ(d.model.copies, 12);  // the check saw the value
    EXPECT_EQ(d.copies->value(), 12);
    // The same dialog is then accepted, which shows that a refusal leaves the binding working.
    d.refuse = false;
    QTest::keyClick(d.copies, Qt::Key_Return);  // Enter presses the default button
    EXPECT_EQ(d.checks, 2);
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

// ---- Controls addressed by id.

enum : int {
    // The expected event strings spell these numbers out, for example "click 10" for kRuled, so a
    // changed id has to be changed there too.
    kRuled = 10,
    kNone = 11,
    kSome = 12,
    kName = 13,
    kList = 14,
    kPrinterLabel = 15,
    kApply = 16,
    kCount = 17
};

// A dialog whose state lives in records looked up by id. The binder does not write the user's
// actions into them itself: it reports each action through an event, the handler changes the
// records, and the binder shows them again.
struct IdDialog {
    // Looking up an id not yet present creates a default record, which is how kRuled and the
    // others without setup get theirs. References to entries of a std::map stay valid when more
    // are added.
    std::map<int, qv::DialogControl> controls;
    // An id placed here asks the binder to move the focus to that control; the binder sets it back
    // to 0 once it has done so.
    int focus = 0;
    std::vector<std::string> heard;  // what the model was told
    QDialog dialog;
    qv::DialogBinder binder{dialog};
    // The widgets take the dialog as parent in their initialisers, so the dialog has to be
    // declared above them.
    QCheckBox* ruled = new QCheckBox("Ruled", &dialog);
    QRadioButton* none = new QRadioButton("None", &dialog);
    QRadioButton* some = new QRadioButton("Some", &dialog);
    QLineEdit* name = new QLineEdit(&dialog);
    QComboBox* list = new QComboBox(&dialog);
    QLabel* label = new QLabel("Printer:", &dialog);
    QPushButton* apply = new QPushButton("Apply", &dialog);
    QSpinBox* count = new QSpinBox(&dialog);

    IdDialog() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{ruled, none, some, name, list, label, apply, count})
            layout->addWidget(w);
        count->setRange(0, 50);
        controls[kName].text = "SMITH";
        controls[kName].maxTyped = 5;
        controls[kList].items = {"Office", "Back Room"};
        controls[kList].selected = 1;
        controls[kCount].text = "4";
        qv::DialogBinder::ControlEvents events;
        // The model's rules: "Ruled" toggles and enables the name; "Apply" clears the
        // radio group and asks for the focus on the name; typing is kept cut to its
        // limit; a choice is noted.
        events.clicked = [this](int id) {
            heard.push_back("click " + std::to_string(id));
            if (id == kRuled) {
                // The record is toggled here rather than copied from the widget; the check mark
                // seen afterwards is the one the model decided on.
                controls[kRuled].checked = !controls[kRuled].checked;
                controls[kName].enabled = controls[kRuled].checked;
            } else if (id == kApply) {
                // Leaves both buttons unchecked, a state the user cannot bring about in an
                // exclusive group.
                controls[kNone].checked = controls[kSome].checked = false;
                controls[kPrinterLabel].text = "Printer (applied):";
                focus = kName;
            } else if (id == kNone || id == kSome) {
                controls[kNone].checked = id == kNone;
                controls[kSome].checked = id == kSome;
            }
        };
        events.typed = [this](int id, const std::string& text) {
            heard.push_back("type " + std::to_string(id) + " " + text);
            controls[id].text = text;
        };
        events.chosen = [this](int id, int row) {
            heard.push_back("choose " + std::to_string(id) + " " + std::to_string(row));
            controls[id].selected = row;
            // After a choice, Apply is visible only if the first row was taken.
            controls[kApply].visible = row == 0;
        };
        // The handlers are filled in before they are handed over, and the lookup comes before any
        // control is bound by id. The focus is passed by pointer so that the binder can reset it.
        binder.UseControls([this](int id) -> qv::DialogControl& { return controls[id]; }, &focus, events);
        binder.Check(kRuled, ruled);
        binder.Check(kNone, none);
        binder.Check(kSome, some);
        binder.Edit(kName, name);
        binder.Combo(kList, list);
        binder.Caption(kPrinterLabel, label);
        binder.Button(kApply, apply);
        binder.Spin(kCount, count);
        binder.Show();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

TEST(DialogBinder, ControlsByIdShowTheirRecords) {
    IdDialog d;
    EXPECT_EQ(d.name->text(), "SMITH");
    EXPECT_EQ(d.name->maxLength(), 5);
    ASSERT_EQ(d.list->count(), 2);
    EXPECT_EQ(d.list->currentText(), "Back Room");
    EXPECT_EQ(d.label->text(), "Printer:");  // no text in the record: the caption stays
    EXPECT_EQ(d.count->value(), 4);
    EXPECT_EQ(d.binder.Widget(kApply), d.apply);
    // An id that was never bound gives a null pointer.
    EXPECT_EQ(d.binder.Widget(99), nullptr);
}

// The events are compared before check runs, so check may act on the dialog further, as the check
// box case does, without adding to the expected list.
struct IdCase {
    const char* what;
    std::function<void(IdDialog&)> act;
    std::vector<std::string> heard;
    std::function<void(IdDialog&)> check;
};

TEST(DialogBinder, ControlsByIdHandTheUsersActionsToTheModelAndShowItAgain) {
    const std::vector<IdCase> cases = {
        {"check box",
         [](IdDialog& d) { Click(d.ruled); },
         {"click 10"},
         [](IdDialog& d) {
             EXPECT_TRUE(d.ruled->isChecked());
             EXPECT_TRUE(d.name->isEnabled());
             Click(d.ruled);
             EXPECT_FALSE(d.ruled->isChecked());
             EXPECT_FALSE(d.name->isEnabled());
         }},
        {"radio group emptied by the model",
         [](IdDialog& d) {
             Click(d.some);
             Click(d.apply);
         },
         {"click 12", "click 16"},
         [](IdDialog& d) {
             EXPECT_FALSE(d.none->isChecked());
             EXPECT_FALSE(d.some->isChecked());  // an exclusive group let go of its choice
             EXPECT_EQ(d.label->text(), "Printer (applied):");
             // The request left in focus by Apply was carried out: the edit has the focus with its
             // whole text selected, and the request is cleared.
             EXPECT_TRUE(d.name->hasFocus());
             EXPECT_EQ(d.name->selectedText(), "SMITH");
             EXPECT_EQ(d.focus, 0);
         }},
        {"edit",
         [](IdDialog& d) {
             d.name->setFocus();
             // The cursor goes to the end and one letter is removed first, because "SMITH" already
             // fills the limit of five and a typed "Y" would not fit. Each key reports the full
             // text.
             d.name->end(false);
             QTest::keyClick(d.name, Qt::Key_Backspace);
             QTest::keyClicks(d.name, "Y");
         },
         {"type 13 SMIT", "type 13 SMITY"},
         [](IdDialog& d) { EXPECT_EQ(d.controls[kName].text, "SMITY"); }},
        {"combo box",
         [](IdDialog& d) {
             d.list->setFocus();
             // One row up from row 1, "Back Room", to row 0.
             QTest::keyClick(d.list, Qt::Key_Up);
         },
         {"choose 14 0"},
         [](IdDialog& d) {
             EXPECT_EQ(d.controls[kList].selected, 0);
             EXPECT_TRUE(d.apply->isVisible());
         }},
        {"spin box",
         [](IdDialog& d) {
             d.count->setFocus();
             // A spin box reports its number as typed text: 4 stepped down becomes "3".
             QTest::keyClick(d.count, Qt::Key_Down);
         },
         {"type 17 3"},
         [](IdDialog& d) { EXPECT_EQ(d.controls[kCount].text, "3"); }},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.what);
        IdDialog d;
        c.act(d);
        EXPECT_EQ(d.heard, c.heard);
        c.check(d);
    }
}

TEST(DialogBinder, ReadCopiesWidgetsIntoTheRecords) {
    IdDialog d;
    d.ruled->setChecked(true);
    d.name->setText("DOE");
    d.list->setCurrentIndex(0);
    // Signals are blocked because Qt also emits them for values set by the program; the 20 can
    // then reach its record only through Read.
    d.count->blockSignals(true);
    d.count->setValue(20);
    d.count->blockSignals(false);
    d.binder.Read();
    EXPECT_TRUE(d.controls[kRuled].checked);
    EXPECT_EQ(d.controls[kName].text, "DOE");
    EXPECT_EQ(d.controls[kList].selected, 0);
    EXPECT_EQ(d.controls[kCount].text, "20");
    EXPECT_TRUE(d.heard.empty());  // the program's own changes are no user actions
}

}  // namespace
