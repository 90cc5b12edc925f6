#pragma once

#include <QObject>
#include <set>
#include <string>

namespace pottiva {

class AppContext;

// Asks, when the program starts and whenever one of its windows is
// activated, whether to merge the conflict copies a sync engine left beside
// the program folder's files. A set of copies the person declined is not
// asked about again; a new copy asks anew.
class ConflictPrompt final : public QObject {
    Q_OBJECT

public:
    explicit ConflictPrompt(AppContext& context);

    // Looks for copies now and asks if there are new ones.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_context;
    std::set<std::string> m_declined;
    bool m_asking = false;
};

}  // namespace pottiva
