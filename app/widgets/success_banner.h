#pragma once
// The green banner a list shows above itself after a save. It speaks of one record and goes
// when that record is deleted from the list, when a form of the list opens (formOpened) or when
// its close button is pressed. A banner that could not tell which record it speaks of (the reply
// named none) goes with any delete from its list.
#include "widgets/form_banner.h"

#include <optional>

namespace orv {

class SuccessBanner : public FormBanner {
    Q_OBJECT
public:
    explicit SuccessBanner(QWidget* parent = nullptr);

    // Shows text about the record with recordId, or about one the reply did not name.
    void announce(const QString& text, std::optional<QString> recordId);
    void clear();
    bool isShown() const { return m_shown; }
    const std::optional<QString>& recordId() const { return m_record; }

    // Another form opens: the banner spoke of the one before.
    void formOpened() { clear(); }

    // The record with id was deleted from the list under root: each banner there that speaks of
    // it, or of a record it could not name, goes.
    static void recordDeleted(QWidget* root, const QString& id);

private:
    bool m_shown = false;
    std::optional<QString> m_record;
};

} // namespace orv
