#pragma once

#include <QWidget>

#include "app/appcontext.h"

class QListWidget;
class QPushButton;

namespace pottiva {

// The new-ingredients window: words that the vocabulary lacks, each with a
// check box; "Done" appends the checked ones to the vocabulary and rebuilds
// the recipe list. Callers show it and then add their words, which join the
// words already listed.
class frmAdd final : public QWidget {
    Q_OBJECT

public:
    explicit frmAdd(AppContext& context, QWidget* parent = nullptr);

    // Words as the vocabulary spells them (lower case), unchecked, sorted in.
    void addWords(const QStringList& words);
    QStringList words() const;
    QStringList checkedWords() const;

private:
    void done();

    AppContext& m_ctx;
    QListWidget* m_list = nullptr;  // List1
    QPushButton* m_done = nullptr;  // Command1
};

}  // namespace pottiva
