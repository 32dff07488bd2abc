// Building the main window: actions, menus, tool bar, views and their connections.
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include "app/BusyCursor.h"
#include "app/Highlighters.h"

namespace tarvelo {

TMainWindow::TMainWindow(std::unique_ptr<TSettingsStore> settings, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), form_(*this, *settings_, mru_) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarvelo"));
    setAcceptDrops(true);
    // Actions must exist before the menus and tool bar that list them, and the views before form_
    // starts using the window.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateViews();
    SetBounds(DesignedBounds);

    openDialog_.Filter = OpenDialogFilter;
    // The callbacks are in place before Loaded and FormCreate run, so any list change those make
    // already rebuilds the Reopen menu.
    mru_.OnChange = [this] { RebuildReopenMenu(); };
    mru_.OnMRUItemClick = [this](const std::string& path) {
        // Opening a recent file runs under the wait cursor, like the Open action.
        TBusyCursor busy;
        form_.MRUMRUItemClick(path);
    };

    form_.Loaded();
    form_.FormCreate();
}

TMainWindow::~TMainWindow() {
    // Runs while the views still exist, since members and child widgets are destroyed only after
    // the destructor body.
    form_.FormDestroy();
}

void TMainWindow::CreateActions() {
    struct ActionDef {
        TAction action;
        const char* name;
        const char* caption;
        QKeySequence key;
        const char* themeIcon;
        QStyle::StandardPixmap fallback;
        void (TForm1::*handler)();
        bool busy;
    };
    // busy marks the actions that run under the wait cursor; Exit, Collapse and Save run without
    // it.
    const ActionDef actionDefs[] = {
        {TAction::Open, "acOpen", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), "document-open",
         QStyle::SP_DialogOpenButton, &TForm1::acOpenExecute, true},
        {TAction::Exit, "acExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X), "application-exit",
         QStyle::SP_DialogCloseButton, &TForm1::acExitExecute, false},
        {TAction::Expand, "acExpand", "Expand", QKeySequence(), "go-down", QStyle::SP_ArrowDown,
         &TForm1::acExpandExecute, true},
        {TAction::Collapse, "acCollapse", "Collapse", QKeySequence(), "go-up", QStyle::SP_ArrowUp,
         &TForm1::acCollapseExecute, false},
        {TAction::CreateClass, "acCreateClass", "Create class", QKeySequence(Qt::CTRL | Qt::Key_D),
         "system-run", QStyle::SP_MediaPlay, &TForm1::acCreateClassExecute, true},
        {TAction::Save, "acSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), "document-save",
         QStyle::SP_DialogSaveButton, &TForm1::acSaveExecute, false},
    };
    for (const ActionDef& def : actionDefs) {
        auto* action = new QAction(
            QIcon::fromTheme(QLatin1String(def.themeIcon), style()->standardIcon(def.fallback)),
            QString::fromLatin1(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        action->setShortcut(def.key);
        // Copies are captured, because the table lives only during this function.
        const auto handler = def.handler;
        const bool busy = def.busy;
        connect(action, &QAction::triggered, this, [this, handler, busy] {
            // Modal boxes and the file dialog show the normal cursor meanwhile.
            if (busy) {
                // The guard restores the cursor when the handler returns or throws.
                TBusyCursor cursor;
                (form_.*handler)();
            } else {
                (form_.*handler)();
            }
        });
        actions_[def.action] = action;
    }

    struct OptionDef {
        TOption option;
        const char* name;
        const char* caption;
        QKeySequence key;
        void (TForm1::*handler)();
    };
    // Debug takes Ctrl+A; the other two options have no key.
    const OptionDef optionDefs[] = {
        {TOption::Debug, "debug1", "debug", QKeySequence(Qt::CTRL | Qt::Key_A),
         &TForm1::debug1Click},
        {TOption::AskBeforeOverride, "askoverride1", "ask before override", QKeySequence(),
         &TForm1::askoverride1Click},
        {TOption::PromptAfterSave, "promptaftersave1", "prompt after save", QKeySequence(),
         &TForm1::promptaftersave1Click},
    };
    for (const OptionDef& def : optionDefs) {
        auto* action = new QAction(QString::fromLatin1(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        action->setCheckable(true);
        action->setShortcut(def.key);
        const auto handler = def.handler;
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            // The handler flips the check mark itself; undo the flip Qt has already made.
            {
                // The blocker keeps the reversal from emitting toggled, so only the handler's own
                // change is seen.
                const QSignalBlocker block(action);
                action->setChecked(!checked);
            }
            (form_.*handler)();
        });
        options_[def.option] = action;
    }
    // Ask before override starts checked; the other options start unchecked.
    options_[TOption::AskBeforeOverride]->setChecked(true);
}

void TMainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("f"));
    fileMenu_ = bar->addMenu(QStringLiteral("File"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    fileMenu_->addAction(actions_[TAction::Open]);
    // Kept so RebuildReopenMenu can insert the submenu between Open and Exit.
    fileSeparator_ = fileMenu_->addSeparator();
    fileSeparator_->setObjectName(QStringLiteral("N1"));
    fileMenu_->addAction(actions_[TAction::Exit]);

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    view->addAction(actions_[TAction::Expand]);
    view->addAction(actions_[TAction::Collapse]);

    QMenu* parser = bar->addMenu(QStringLiteral("Parser"));
    parser->setObjectName(QStringLiteral("Parser1"));
    parser->addAction(actions_[TAction::CreateClass]);
    parser->addAction(actions_[TAction::Save]);

    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("Options1"));
    options->addAction(options_[TOption::Debug]);
    options->addAction(options_[TOption::AskBeforeOverride]);
    options->addAction(options_[TOption::PromptAfterSave]);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* about = help->addAction(QStringLiteral("About Tarvelo"));
    about->setObjectName(QStringLiteral("acAbout"));
    connect(about, &QAction::triggered, this, &TMainWindow::ShowAbout);
}

void TMainWindow::ShowAbout() {
    // The version and runtime folder come from build definitions; the folder is HTML-escaped
    // because it is shown inside rich text.
    QMessageBox::about(
        this, QStringLiteral("About Tarvelo"),
        QStringLiteral("<p><b>Tarvelo</b> %1 turns an XML Schema into a Delphi unit.</p>"
                       "<p>Generated units are compiled against three runtime units "
                       "(VekXMLParser2.pas, uXMLTools.pas, mylib.pas). They are installed in"
                       "<br><tt>%2</tt><br>and <tt>tarvelo-cli generate --runtime DIR</tt> "
                       "copies them next to your units.</p>")
            .arg(QStringLiteral(TARVELO_VERSION),
                 QStringLiteral(TARVELO_RUNTIME_DIR).toHtmlEscaped()));
}

void TMainWindow::CreateToolBar() {
    toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // With the toggle action hidden and no context menu, the user has no way to hide the tool bar.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu to hide the tool bar
    toolBar_->addAction(actions_[TAction::Open]);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_[TAction::Expand]);
    toolBar_->addAction(actions_[TAction::Collapse]);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_[TAction::CreateClass]);
    toolBar_->addAction(actions_[TAction::Save]);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_[TAction::Exit]);
}

void TMainWindow::CreateViews() {
    // Both text views share one fixed-width system font at 9 points.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    const auto makeTextView = [&](const char* name, const std::string* bytes,
                                  TLineColourer colourer) {
        auto* view = new TTextView;
        view->setObjectName(QLatin1String(name));
        view->setFont(fixed);
        // Each text view is given the address of the string it shows: the window's XML text or the
        // bytes held by codeText_.
        view->SetSource(bytes, false);
        view->SetColourer(std::move(colourer));
        // The window filters the view's events, so the window's shortcuts beat the view's own keys
        // (see eventFilter).
        view->installEventFilter(this);
        return view;
    };
    xmlView_ = makeTextView("Memo2", &xmlText_, ColourXmlLine);
    codeView_ = makeTextView("Memo1", &codeText_.Bytes(), ColourPascalLine);

    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("tree"));
    // The model is parented to the tree and deleted with it.
    treeModel_ = new TElementTreeModel(tree_);
    tree_->setModel(treeModel_);
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setIndentation(19);
    // Uniform row heights spare the view from measuring each of many rows.
    tree_->setUniformRowHeights(true);
    tree_->installEventFilter(this);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(xmlView_, QStringLiteral("XML"));
    pages_->addTab(tree_, QStringLiteral("Tree"));
    pages_->addTab(codeView_, QStringLiteral("Code"));
    // The Code tab, index 2, is current at start; this runs before the connection below exists, so
    // no handler sees it.
    pages_->setCurrentIndex(2);
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        // While showingTab_ is set, a tab change is not passed to PageControl1Change, matching the
        // view rule that tabs shown by the program fire no event.
        if (!showingTab_) {
            form_.PageControl1Change();
        }
    });
    setCentralWidget(pages_);

    statusText_ = new QLabel;
    statusText_->setObjectName(QStringLiteral("StatusText"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Stretch 1 lets the label take the status bar's free width.
    statusBar()->addWidget(statusText_, 1);
}

void TMainWindow::RebuildReopenMenu() {
    if (reopenMenu_) {
        fileMenu_->removeAction(reopenMenu_->menuAction());
        // The menu may be the sender of the click that changed the list.
        reopenMenu_->deleteLater();
        reopenMenu_ = nullptr;
    }
    const std::vector<std::string>& items = mru_.Items();
    // An empty list leaves no Reopen submenu at all.
    if (items.empty()) {
        return;
    }
    reopenMenu_ = new QMenu(QString::fromStdString(mru_.SubmenuName), fileMenu_);
    reopenMenu_->setObjectName(QStringLiteral("Reopen"));
    const QFontMetrics metrics(reopenMenu_->font());
    // Widths are measured on the decoded text in the menu's font, the same text the entries show.
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QFile::decodeName(text.c_str()));
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string caption =
            MRUCaption(static_cast<int>(i) + 1, items[i], mru_.MaxCaptionWidth, width);
        // The leading "&" marks the digit; any other "&" is part of the path.
        QString text = QFile::decodeName(caption.substr(1).c_str());
        // A path "a&b" gives the caption "&1 a&b", which becomes "&1 a&&b", so Qt shows "1 a&b"
        // with 1 as the mnemonic.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = reopenMenu_->addAction(QLatin1Char('&') + text);
        entry->setToolTip(QFile::decodeName(items[i].c_str()));
        // Any list change rebuilds the menu, so the captured index matches the list when the entry
        // is clicked.
        const int index = static_cast<int>(i);
        connect(entry, &QAction::triggered, this, [this, index] { mru_.Click(index); });
    }
    // Inserted before the separator, so the submenu sits just below Open.
    fileMenu_->insertMenu(fileSeparator_, reopenMenu_);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // The form's close handling runs on every close request, and the close is never refused.
    form_.FormClose();
    event->accept();
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only drags whose first URL is a local file are accepted; other drags are left unaccepted.
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TMainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    // encodeName gives the path as the local file-name bytes, the form the form's byte strings
    // use.
    const std::string path = QFile::encodeName(urls.first().toLocalFile()).toStdString();
    // The wait cursor covers the whole handling of the dropped file.
    TBusyCursor busy;
    form_.FileDropped(path);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A text view claims keys such as Ctrl+A (select all) for itself; the window's keys are
    // left to the window, as menu keys are, so they work whichever view has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        const auto matches = [&](const QAction* action) {
            // Actions without a shortcut are skipped, so an empty sequence never matches.
            return !action->shortcut().isEmpty() && action->shortcut() == pressed;
        };
        for (const auto& [id, action] : actions_) {
            if (matches(action)) {
                // Ignoring the override sends the key to the shortcut system instead of the view,
                // so Ctrl+A toggles debug rather than selecting all text.
                event->ignore();
                return true;
            }
        }
        for (const auto& [id, action] : options_) {
            if (matches(action)) {
                event->ignore();
                return true;
            }
        }
    }
    // Other events take the base class's normal path.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tarvelo
