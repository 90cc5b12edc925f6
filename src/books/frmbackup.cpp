/*
 * Builds the backup window, which copies the files named by BackupSelection out of the program
 * folder and, with Restore, back into it. A combo picks between the fixed backup folder and "Other
 * destination...", which is chosen by a drive combo and a folder tree that shows only the chosen
 * drive. The drive list is built from the mounted volumes plus the program's own drive, and
 * m_driveFolder remembers the folder last chosen on each drive. Ok and Restore both read their
 * folder from destination(). They report any failure with that folder and the reason, and close
 * the window only on success.
 */
#include "books/frmbackup.h"

#include "app/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <algorithm>

#include "app/twips.h"
#include "app/windowkeys.h"
#include "books/backup.h"

namespace pottiva {

namespace {

const QColor kGreyText(200, 200, 200);

// The Text role is set in all three colour groups, so the tree keeps the same colour whether the
// window is active or inactive and whether the widget is enabled or disabled.
void SetTextColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, color);
    w->setPalette(pal);
}

// The root of the file system that holds `path`. The constructor treats an empty result as no root
// to add.
QString DriveRootOf(const QString& path)
{
    return QStorageInfo(path).rootPath();
}

}  // namespace

frmBackup::frmBackup(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Backup"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("Frame1"));
    options->setGeometry(PxRect(120, 120, 4560, 795));
    m_recipes = new QCheckBox(QStringLiteral("Recipes"), options);
    m_recipes->setObjectName(QStringLiteral("Check1"));
    m_recipes->setChecked(true);
    m_recipes->setGeometry(PxRect(240, 360, 1935, 255));
    m_drinks = new QCheckBox(QStringLiteral("Drinks"), options);
    m_drinks->setObjectName(QStringLiteral("Check2"));
    m_drinks->setChecked(true);
    m_drinks->setGeometry(PxRect(2400, 360, 1935, 255));

    auto* destination = new QGroupBox(QStringLiteral("Destination"), this);
    destination->setObjectName(QStringLiteral("Frame2"));
    destination->setGeometry(PxRect(120, 1035, 4560, 3000));
    m_where = new QComboBox(destination);
    m_where->setObjectName(QStringLiteral("Combo1"));
    m_where->setEditable(false);
    m_where->setGeometry(PxRect(240, 360, 4080, 315));
    m_drives = new QComboBox(destination);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_drives->setAccessibleName(QStringLiteral("Drive"));
    m_drives->setEditable(false);
    m_drives->setAccessibleName(QStringLiteral("Drive"));
    m_drives->setGeometry(PxRect(240, 795, 4080, 315));
    m_dirs = new QTreeView(destination);
    m_dirs->setObjectName(QStringLiteral("Dir1"));
    m_dirs->setAccessibleName(QStringLiteral("Folder"));
    m_dirs->setGeometry(PxRect(240, 1230, 4080, 1650));
    m_dirs->setHeaderHidden(true);
    m_dirs->setSelectionMode(QAbstractItemView::SingleSelection);

    // The model shows directories only, without the "." and ".." entries, and is read-only, so the
    // tree cannot rename or delete anything.
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_dirs->setModel(m_model);
    // Every column after the first is hidden, so the tree shows folder names only and not the
    // model's other columns.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_dirs->hideColumn(column);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_ok->setGeometry(PxRect(2040, 4155, 1215, 375));
    m_restore = new QPushButton(QStringLiteral("Restore..."), this);
    m_restore->setObjectName(QStringLiteral("Command3"));
    m_restore->setGeometry(PxRect(120, 4155, 1215, 375));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(PxRect(3465, 4155, 1215, 375));
    UseDialogKeys(this, cancel);
    setFixedSize(Px(4800), Px(4680));

    // The drives are the mounted file systems; each starts on its root,
    // except the program's own, which starts on the program folder.
    const QString programFolder = QString::fromStdString(m_ctx.folder().string());
    // The program's drive is worked out on its own, because the volume filter below may leave it
    // out.
    const QString programRoot = DriveRootOf(programFolder);
    QStringList roots;
    // A volume is listed only if it is valid, ready and its root is a directory; any other volume
    // is left out.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots.append(volume.rootPath());
    }
    // The program's root is always added. Sorting puts the list in order, and removeDuplicates
    // drops the second copy when the volume loop had already added it.
    if (!programRoot.isEmpty())
        roots.append(programRoot);
    roots.sort();
    roots.removeDuplicates();
    for (const QString& root : roots) {
        const QString name = QStorageInfo(root).name();
        // The item text adds the volume name in brackets when there is one. The item data is the
        // bare root, which driveChosen, chosenFolder and the tree lambda read back.
        m_drives->addItem(name.isEmpty() ? root : root + QStringLiteral(" [") + name + QLatin1Char(']'), root);
    }
    // This seeds the per-drive memory, so the program's drive opens on the program folder.
    // cleanPath gives the path the same form the model uses.
    m_driveFolder.insert(programRoot, QDir::cleanPath(programFolder));

    connect(m_drives, &QComboBox::currentIndexChanged, this, &frmBackup::driveChosen);
    // Each move of the tree's current item is recorded for the drive now shown, so leaving a drive
    // and coming back returns to that folder. An invalid index, such as the cleared one from
    // driveChosen, leaves the memory as it was.
    connect(m_dirs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_driveFolder.insert(m_drives->currentData().toString(), m_model->filePath(index));
    });
    // findData gives -1 when the program root is not listed, and the clamp then falls back to the
    // first drive.
    m_drives->setCurrentIndex(std::max(0, m_drives->findData(programRoot)));
    // This call is made directly because the first addItem already made index 0 current before the
    // signal was connected. If the program's drive is item 0, setCurrentIndex changes nothing and
    // emits nothing.
    driveChosen(m_drives->currentIndex());

    // Index 1, "Other destination...", is the value that destinationChosen and destination() test
    // for.
    m_where->addItem(QStringLiteral("Drive A:"));
    m_where->addItem(QStringLiteral("Other destination..."));
    m_where->setCurrentIndex(0);
    connect(m_where, &QComboBox::currentIndexChanged, this, &frmBackup::destinationChosen);
    // The index is already 0, so setCurrentIndex emitted nothing. This direct call starts the
    // window with the drive list and tree disabled and greyed.
    destinationChosen(0);

    // `clicked` fires only on user clicks, not on setChecked, so these connections react only to
    // the user.
    connect(m_recipes, &QCheckBox::clicked, this, &frmBackup::boxClicked);
    connect(m_drinks, &QCheckBox::clicked, this, &frmBackup::boxClicked);
    connect(m_ok, &QPushButton::clicked, this, &frmBackup::ok);
    connect(m_restore, &QPushButton::clicked, this, &frmBackup::restore);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void frmBackup::destinationChosen(int index)
{
    // Only "Other destination..." lets the user pick a folder. The tree keeps its current folder
    // while it is disabled, so switching back shows the same choice.
    const bool other = index == 1;
    m_dirs->setEnabled(other);
    m_drives->setEnabled(other);
    SetTextColor(m_dirs, other ? QColor(Qt::black) : kGreyText);
}

void frmBackup::driveChosen(int index)
{
    // The index is -1 when the combo is empty or has no current item.
    if (index < 0)
        return;
    const QString root = m_drives->itemData(index).toString();
    // setRootPath makes the model load that drive, and setRootIndex limits the tree to it.
    m_model->setRootPath(root);
    m_dirs->setRootIndex(m_model->index(root));
    // A remembered folder is used only while it still exists as a directory. Otherwise the current
    // item is cleared, and chosenFolder then falls back to the drive root.
    const QString folder = m_driveFolder.value(root);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QModelIndex at = m_model->index(folder);
        m_dirs->setCurrentIndex(at);
        m_dirs->scrollTo(at);
    } else {
        m_dirs->setCurrentIndex(QModelIndex());
    }
}

QString frmBackup::chosenFolder() const
{
    // With a folder current in the tree, its path is returned. With nothing current, the root
    // stored for the chosen drive is returned.
    const QModelIndex at = m_dirs->currentIndex();
    if (at.isValid())
        return m_model->filePath(at);
    return m_drives->currentData().toString();
}

void frmBackup::boxClicked()
{
    // At least one box must be checked. With both cleared, Ok and Restore are disabled and nothing
    // can be copied.
    const bool any = m_recipes->isChecked() || m_drinks->isChecked();
    m_ok->setEnabled(any);
    m_restore->setEnabled(any);
}

fs::path frmBackup::destination() const
{
    // "Drive A:" is the folder that the installation names for it.
    return m_where->currentIndex() == 1 ? fs::path(chosenFolder().toStdString())
                                        : BackupDriveFolder(m_ctx.state().settings);
}

void frmBackup::ok()
{
    // The two boxes and the open cookbook's file decide which file names are copied.
    const std::vector<std::string> names =
        BackupSelection(m_ctx.state().currentFile, m_recipes->isChecked(), m_drinks->isChecked());
    // The destination is read once, so the error message names the same folder the copy used.
    const fs::path destination = this->destination();
    // On failure the window stays open, so the user can pick another destination and try again.
    if (auto copied = BackupFiles(m_ctx.folder(), names, destination); !copied) {
        // The old message first; then where, and why, so the user can act.
        m_ctx.desktop().message(this,
                                QStringLiteral("Backup failed.\n") + QString::fromStdString(destination.string())
                                    + QStringLiteral(": ") + FromMessage(copied.error().message),
                                QStringLiteral("Error"));
        return;
    }
    m_ctx.desktop().message(this, QStringLiteral("Backup successful."), QStringLiteral("Ok!"));
    close();
}

void frmBackup::restore()
{
    const std::vector<std::string> names =
        BackupSelection(m_ctx.state().currentFile, m_recipes->isChecked(), m_drinks->isChecked());
    // Restore reads from the same place that Ok writes to.
    const fs::path source = destination();
    const QString folder = QString::fromStdString(source.string());
    const auto failed = [&](const Error& error) {
        m_ctx.desktop().message(this,
                                QStringLiteral("Restore failed.\n") + folder + QStringLiteral(": ")
                                    + FromMessage(error.message),
                                QStringLiteral("Error"));
    };
    // The check runs before any question, so a backup that cannot be restored is reported without
    // asking first. Its result also lists the program-folder files that are newer than their
    // backups.
    auto check = CheckRestore(m_ctx.folder(), names, source);
    if (!check) {
        failed(check.error());
        return;
    }
    // For example, the names a and b become "a" and "b", each in quotes and joined by " and ".
    const auto quotedNames = [](const std::vector<std::string>& files) {
        QStringList quoted;
        for (const auto& f : files)
            quoted << QLatin1Char('"') + FromFile(f) + QLatin1Char('"');
        return quoted.join(QStringLiteral(" and "));
    };
    const QString title = QStringLiteral("Restore");
    // Answering no returns here with nothing copied.
    if (!m_ctx.desktop().question(this,
                                  QStringLiteral("Copy the backup of ") + quotedNames(names) + QStringLiteral(" in ")
                                      + folder
                                      + QStringLiteral(" back into the program folder? The files there are replaced."),
                                  title))
        return;
    // A change made after the backup would be lost: asked on its own.
    IfNewer ifNewer = IfNewer::Refuse;
    // IfNewer::Refuse stays in place unless the user agrees to lose the newer changes. Only then
    // is Replace passed to RestoreFiles.
    if (!check->newer.empty()) {
        // One newer file picks the singular wording; two or more pick the plural.
        const bool one = check->newer.size() == 1;
        if (!m_ctx.desktop().question(
                this,
                quotedNames(check->newer)
                    + (one ? QStringLiteral(" in the program folder is newer than its backup: it was changed after "
                                            "the backup was made.\nReplace it with the older backup and lose those "
                                            "changes?")
                           : QStringLiteral(" in the program folder are newer than their backups: they were changed "
                                            "after the backup was made.\nReplace them with the older backups and "
                                            "lose those changes?")),
                title))
            return;
        ifNewer = IfNewer::Replace;
    }
    // A failure is reported with the source folder, and the window stays open.
    if (auto restored = RestoreFiles(m_ctx.folder(), names, source, ifNewer); !restored) {
        failed(restored.error());
        return;
    }
    m_ctx.desktop().message(this, QStringLiteral("Restore successful."), QStringLiteral("Ok!"));
    close();
}

}  // namespace pottiva
