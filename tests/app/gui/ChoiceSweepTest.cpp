// Every choice a page or its settings dialog offers in a combo box, a check box or a checkable
// row of a list reaches the file and comes back: each control of each row below, set to each of
// its states in turn, is applied, saved, opened again and shown again, and must show that state.
// A page or dialog added later is covered by adding its row.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"

#include "FormWalk.h"
#include "PageTestHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

struct Row {
    const char* name;
    int kind;                                         // the first panel's page
    const char* button;                               // object name of the button that opens the dialog; "" for the page
    std::function<void(CTOLVDoc&)> prepare;           // the model the page is opened on
    std::set<QString> ignored = {};                   // controls that do not reach the file
};

void Saveable(CTOLVDoc& doc) {
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_timeEvolutions.back()->m_timeId = 1;
    doc.CreateDefaultMaterials();
}

const Row kRows[] = {
    {"formulation settings", PANEL_ANALYSIS, "formulationSettings",
     [](CTOLVDoc& d) { d.m_nonlinear.m_nonLinear = 1; }},
    {"solver settings", PANEL_ANALYSIS, "solverSettings", [](CTOLVDoc& d) { d.m_nonlinear.m_nonLinear = 1; }},
    {"output file", PANEL_OUTPUT_FILE, "", [](CTOLVDoc&) {}},
    // Every file on, so that each of its details reaches the file.
    {"post files", PANEL_POST_FILES, "",
     [](CTOLVDoc& d) {
         postProcessor::CPostOutput& q = d.m_postOutput;
         q.m_nodalForce = 1;
         q.m_magneticFile = 2;
         q.m_forceJBFile = 2;
         q.m_forceNodalFile = 2;
         q.m_elementFile = 1;
         q.m_magnetizationFile = 1;
         q.m_ironLossFile = 1;
     }},
};

// A choice: a combo box, a check box, or one checkable row of a list or grid (`item` valid).
struct Choice {
    QWidget* widget = nullptr;
    QPersistentModelIndex item = {};
};

// The combo boxes, check boxes and checkable list rows a user can change, in the order the page
// builds them.
std::vector<Choice> Choices(QWidget* root) {
    std::vector<Choice> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled())
            continue;
        auto* box = qobject_cast<QAbstractButton*>(w);
        if (qobject_cast<QComboBox*>(w) || (box && box->isCheckable()))
            controls.push_back({w});
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const Qt::ItemFlags flags = model->flags(index);
                if ((flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled))
                    controls.push_back({w, index});
            }
    }
    return controls;
}

QString NameOf(QWidget* w) {
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
QString NameOf(const Choice& choice) {
    if (!choice.item.isValid())
        return NameOf(choice.widget);
    return QStringLiteral("%1 / %2").arg(NameOf(choice.widget), choice.item.data().toString());
}

// The number of states of a control, its state, and a state set the way a user sets it.
int StateCount(const Choice& choice) {
    if (auto* combo = qobject_cast<QComboBox*>(choice.widget); combo && !choice.item.isValid())
        return combo->count();
    return 2;
}
int StateOf(const Choice& choice) {
    if (choice.item.isValid())
        return choice.item.data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    if (auto* combo = qobject_cast<QComboBox*>(choice.widget))
        return combo->currentIndex();
    return qobject_cast<QAbstractButton*>(choice.widget)->isChecked() ? 1 : 0;
}
void SetState(const Choice& choice, int state) {
    if (choice.item.isValid()) {
        if (StateOf(choice) == state)
            return;
        // A click on the row's check mark, as the user toggles it.
        auto* view = qobject_cast<QAbstractItemView*>(choice.widget);
        view->scrollTo(choice.item);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(choice.item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.text = choice.item.data().toString();
        const QRect mark = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark.center());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(choice.widget)) {
        combo->setCurrentIndex(state);
        emit combo->activated(state);
        return;
    }
    auto* box = qobject_cast<QAbstractButton*>(choice.widget);
    if (box->isChecked() != (state == 1))
        box->click();
}

// A document with its first panel, the row's page shown.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    formwalk::NoViews views;
    CPanelView panel{&doc};
    Fixture() {
        RegisterPanelPages();
        doc.SetViews(&views);
        doc.OnNewDocument();
        panel.resize(500, 700);
        panel.show();
    }
    ~Fixture() { doc.SetViews(nullptr); }
    COverlapPage* Show(int kind) {
        panel.ShowPanel(kind);
        return panel.Page();
    }
};

// Runs `act` on the row's controls: on the page itself, or in its dialog opened by the button
// (closed with OK when `ok`).
void OnControls(COverlapPage* page, const Row& row, bool ok, const std::function<void(QWidget*)>& act) {
    if (!*row.button) {
        act(page);
        return;
    }
    auto* button = page->findChild<QPushButton*>(row.button);
    QVERIFY2(button, row.button);
    pagetest::WhenModal<QDialog>([&act, ok](QDialog* dialog) {
        act(dialog);
        if (ok) {
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box && box->button(QDialogButtonBox::Ok));
            box->button(QDialogButtonBox::Ok)->click();
        }
    });
    button->click();
}

} // namespace

class ChoiceSweepTest : public QObject {
    Q_OBJECT

private slots:
    void everyChoiceComesBackFromTheFile() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("choices.vdr").toStdString();
        for (const Row& row : kRows) {
            // The controls and their states on the model as prepared.
            std::vector<std::pair<QString, int>> controls;
            std::vector<int> initial;
            {
                Fixture f;
                row.prepare(f.doc);
                COverlapPage* page = f.Show(row.kind);
                QVERIFY2(page, row.name);
                OnControls(page, row, false, [&](QWidget* root) {
                    for (const Choice& choice : Choices(root)) {
                        controls.emplace_back(NameOf(choice), StateCount(choice));
                        initial.push_back(StateOf(choice));
                    }
                });
            }
            QVERIFY2(!controls.empty(), row.name);
            int swept = 0;
            for (std::size_t c = 0; c < controls.size(); ++c) {
                if (row.ignored.count(controls[c].first))
                    continue;
                for (int state = 0; state < controls[c].second; ++state) {
                    if (state == initial[c])
                        continue;
                    const QString what =
                        QStringLiteral("%1: \"%2\" set to %3").arg(row.name).arg(controls[c].first).arg(state);
                    {
                        Fixture f;
                        row.prepare(f.doc);
                        COverlapPage* page = f.Show(row.kind);
                        QVERIFY2(page, qPrintable(what));
                        bool set = false;
                        OnControls(page, row, true, [&](QWidget* root) {
                            const std::vector<Choice> now = Choices(root);
                            if (c < now.size() && NameOf(now[c]) == controls[c].first) {
                                SetState(now[c], state);
                                set = StateOf(now[c]) == state;
                            }
                        });
                        QVERIFY2(set, qPrintable(what + ": the control is not there or does not take the state"));
                        if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                            page->ApplyButton()->click();
                        Saveable(f.doc);
                        QVERIFY2(f.doc.OnSaveDocument(path), qPrintable(what + ": " + QString::fromStdString(f.rec.LastText())));
                    }
                    Fixture g;
                    QVERIFY2(g.doc.OnOpenDocument(path), qPrintable(what + ": " + QString::fromStdString(g.rec.LastText())));
                    COverlapPage* page = g.Show(row.kind);
                    QVERIFY2(page, qPrintable(what));
                    int shown = -1;
                    OnControls(page, row, false, [&](QWidget* root) {
                        for (const Choice& choice : Choices(root))
                            if (NameOf(choice) == controls[c].first)
                                shown = StateOf(choice);
                    });
                    QVERIFY2(shown == state, qPrintable(what + QStringLiteral(": shows %1 after save and open").arg(shown)));
                    ++swept;
                }
            }
            qInfo("%s: %d choices through the file", row.name, swept);
        }
    }
};

QTEST_MAIN(ChoiceSweepTest)
#include "ChoiceSweepTest.moc"
