#pragma once
// The full-page form that adds a product or edits one, in place of the products list: names,
// type and description; categories; the eTIMS classification code and the three eTIMS code
// lists; tax category, prices and stock levels; colours. Fields are checked on submit only. One
// submit sends the whole product; a second press while it is being sent does nothing.
//
// Closing the form (back arrow or "Cancel") never waits for a save: the back arrow stays usable
// while one is under way. A save that succeeds after its form was closed still refreshes the
// list; one that fails shows its message in the red bar of the window.
#include "models/catalogue_models.h"
#include "screens/inventory/product_form_rules.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class ChipPicker;
class FormBanner;
class IdComboBox;
class PrimaryButton;
class RowIconButton;
class TextButton;

namespace inventory {

class EtimsCodeSearch;

class ProductFormPanel : public QWidget {
    Q_OBJECT
public:
    // editing: the product to edit, none for a new one. onSaved runs after every accepted save,
    // also after the form was closed; the form then closes itself through onClose if it is still
    // open. onClose returns to the list.
    ProductFormPanel(std::optional<ApiProduct> editing, std::function<void()> onSaved, std::function<void()> onClose,
                     QWidget* parent = nullptr);
    ~ProductFormPanel() override;

    enum class Field { Name, Sku, Barcode, Description, Cost, Selling, Stock, MinStock };

    const std::optional<ApiProduct>& editing() const { return m_editing; }
    QString heading() const;
    QLineEdit* field(Field which) const;
    // The message under a field after a submit, or empty.
    QString fieldErrorText(Field which) const;
    // Empty while no banner shows.
    QString bannerText() const;
    bool isSaving() const;
    bool isClosed() const { return m_closed; }

    // What the form would send now, as typed and chosen.
    Texts texts() const;
    Selections selections() const;

    // "Loading categories…" or "No categories available." while no chips show, else empty.
    QString categoryNote() const;
    bool isColorSectionShown() const;

    // Checks the fields and selections, then sends the product.
    void submit();
    // Back to the list, whether or not a save is under way.
    void close();

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* textBox(Field which, const QString& label);
    void watchPickLists();
    void showCategories();
    void showColors();
    void showTaxCategories();
    void showFieldErrors(const FieldErrors& errors);
    void setBanner(const QString& text);
    void setSaving(bool saving);

    static QCoro::Task<> save(QPointer<ProductFormPanel> form, QPointer<QWidget> window, Target target,
                              Json body, std::function<void()> onSaved);

    std::optional<ApiProduct> m_editing;
    std::function<void()> m_onSaved;
    std::function<void()> m_onClose;
    std::vector<QString> m_subCategoryIds;
    bool m_closed = false;

    RowIconButton* m_back = nullptr;
    TextButton* m_cancel = nullptr;
    PrimaryButton* m_save = nullptr;
    BusySlot* m_saveSlot = nullptr;
    QWidget* m_bannerBox = nullptr;
    FormBanner* m_banner = nullptr;
    QLineEdit* m_fields[8] = {};
    QWidget* m_fieldBoxes[8] = {};
    IdComboBox* m_type = nullptr;
    ChipPicker* m_categories = nullptr;
    QLabel* m_categoryNote = nullptr;
    EtimsCodeSearch* m_etims = nullptr;
    IdComboBox* m_country = nullptr;
    IdComboBox* m_packaging = nullptr;
    IdComboBox* m_quantityUnit = nullptr;
    IdComboBox* m_tax = nullptr;
    QWidget* m_colorSection = nullptr;
    ChipPicker* m_colors = nullptr;
    std::vector<Subscription> m_subscriptions;
};

} // namespace inventory
} // namespace orv
