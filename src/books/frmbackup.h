#pragma once

#include <QHash>
#include <QWidget>

#include "app/appcontext.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace pottiva {

// The backup window: copies the open cookbook and the drink file to the
// floppy folder or to a folder the user picks, and back again.
class frmBackup final : public QWidget {
    Q_OBJECT

public:
    explicit frmBackup(AppContext& context, QWidget* parent = nullptr);

    // The folder that "Other destination..." copies into: the folder chosen
    // in the folder list, or the root of the chosen drive.
    QString chosenFolder() const;

private:
    void destinationChosen(int index);
    void driveChosen(int index);
    void boxClicked();
    void ok();
    void restore();
    // The floppy folder for "Drive A:", else the chosen folder.
    fs::path destination() const;

    AppContext& m_ctx;
    QCheckBox* m_recipes = nullptr;
    QCheckBox* m_drinks = nullptr;
    QComboBox* m_where = nullptr;
    QComboBox* m_drives = nullptr;
    QTreeView* m_dirs = nullptr;
    QFileSystemModel* m_model = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_restore = nullptr;
    // Each drive keeps the folder last chosen on it, as a drive keeps its
    // current folder.
    QHash<QString, QString> m_driveFolder;
};

}  // namespace pottiva
