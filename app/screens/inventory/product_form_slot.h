#pragma once
// Where the product form stands while it is open: it fills the whole products tab. Until the
// form itself is built this holds its heading and a way back to the list.
#include "models/catalogue_models.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orv {

class SecondaryButton;

class ProductFormSlot : public QWidget {
    Q_OBJECT
public:
    // editing: the product to edit, none for a new one. onClose returns to the list.
    ProductFormSlot(const std::optional<ApiProduct>& editing, std::function<void()> onClose, QWidget* parent = nullptr);

    QString heading() const { return m_heading; }
    SecondaryButton* cancelButton() const { return m_cancel; }

private:
    QString m_heading;
    SecondaryButton* m_cancel;
};

} // namespace orv
