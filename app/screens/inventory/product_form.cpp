/*
 * Builds the product form, fills it from the product being edited or from defaults, and saves it.
 * The constructor creates the widgets first, then puts in texts and choices, then subscribes to
 * the pick-lists, whose callbacks refill the boxes and chips when data arrives. The widgets hold
 * the form's state: submit() collects it through texts() and selections(), productBody() checks it
 * and makes the JSON, and save() sends that in a coroutine that may outlive the form. m_closed and
 * the busy save slot guard against a second close or submit.
 */
#include "screens/inventory/product_form.h"

#include "providers/app_state.h"
#include "screens/inventory/etims_code_search.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/chip_picker.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::inventory {


namespace {

using Field = ProductFormPanel::Field;
constexpr int kStockFieldWidth = 200;
constexpr int kRowGap = 16;

// A Field's number is its index in both m_fields and m_fieldBoxes, so an edit and the box that
// shows its error are found with the same value.
int at(Field f) { return int(f); }

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    QFont font = theme::font(theme::fontSizeSmall, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    auto* label = plainLabel(text, font, theme::textMuted, parent);
    label->setObjectName(QStringLiteral("formSectionLabel"));
    return label;
}

// Fields side by side, each taking its share of the width.
QHBoxLayout* fieldRow(std::initializer_list<std::pair<QWidget*, int>> fields)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowGap);
    for (const auto& [w, share] : fields)
        row->addWidget(w, share, Qt::AlignTop);
    return row;
}

// A failed or loading pick-list is an empty one.
template <class T>
const std::vector<T>* listOf(const AsyncValue<std::vector<T>>& value)
{
    // The error is tested first, so a value held beside an error is not offered.
    return value.hasError() ? nullptr : value.valueOrNull();
}

void fillCodeBox(IdComboBox* box, const AsyncValue<std::vector<ApiEtimsCode>>& value)
{
    std::vector<IdComboBox::Item> items;
    if (const auto* codes = listOf(value))
        for (const auto& c : *codes)
            items.push_back({c.id, c.label()});
    // "Loading…" stands only while there is no value at all. A reload over an existing list keeps
    // "Select", and so does a list that failed and is no longer loading.
    const bool loading = value.isLoading() && !value.hasValue();
    box->setPlaceholderText(loading ? QStringLiteral("Loading\u2026") : QStringLiteral("Select"));
    box->setItems(items);
    box->update();
}

} // namespace

ProductFormPanel::ProductFormPanel(std::optional<ApiProduct> editing, std::function<void()> onSaved,
                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_editing(std::move(editing)), m_onSaved(std::move(onSaved)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("productForm"));
    setAccessibleName(heading());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);

    const Texts texts = initialTexts(m_editing);
    // The texts go in by position, so this order has to match the numbering of Field; a Field
    // added or moved must be changed here as well.
    const QString initial[] = {texts.name, texts.sku,     texts.barcode, texts.description,
                               texts.cost, texts.selling, texts.stock,   texts.minStock};
    for (int i = 0; i < 8; ++i) {
        m_fields[i]->setText(initial[i]);
        m_fields[i]->setCursorPosition(0); // a long name shows its start
    }
    // Focus given to the form goes to its first field.
    setFocusProxy(m_fields[at(Field::Name)]);
    const Selections s = initialSelections(m_editing);
    // The form has no control for sub-categories. Their ids are kept aside and returned by
    // selections(), so editing a product does not drop them.
    m_subCategoryIds = s.subCategoryIds;
    // These ids are set before the pick-lists are connected, so the widgets know the choice before
    // the chips or items that show it arrive.
    m_categories->setSelected(s.categoryIds);
    m_colors->setSelected(s.colorIds);
    m_tax->setChosenId(s.taxCategoryId);
    m_country->setChosenId(s.countryCodeId);
    m_packaging->setChosenId(s.packagingUnitId);
    m_quantityUnit->setChosenId(s.quantityUnitId);
    std::vector<IdComboBox::Item> types;
    // The menu is made from the current type, and its items go in before the choice is set.
    for (const auto& t : typeMenu(s.productType))
        types.push_back({t.value, t.menuText});
    m_type->setItems(types);
    m_type->setChosenId(s.productType);
    m_etims->start(s.classificationCodeId, initialSearchText(m_editing));

    // Comes last because it calls the show methods at once, and these need every widget to exist.
    watchPickLists();
}

ProductFormPanel::~ProductFormPanel() = default;

QString ProductFormPanel::heading() const
{
    return m_editing ? QStringLiteral("Edit Product") : QStringLiteral("Add New Product");
}

QWidget* ProductFormPanel::buildHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("productFormHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 20, 10);
    row->setSpacing(8);
    m_back = new RowIconButton(Icon::ArrowBack, theme::textDarkGrey, QStringLiteral("Back to list"), [this] { close(); },
                               header);
    m_back->setObjectName(QStringLiteral("productFormBack"));
    row->addWidget(m_back);
    auto* title = plainLabel(heading(), theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, header);
    title->setObjectName(QStringLiteral("productFormHeading"));
    row->addWidget(title, 1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { close(); }, header);
    m_cancel->setObjectName(QStringLiteral("productFormCancel"));
    row->addWidget(m_cancel);
    // Both buttons lead to submit(); only the label and icon tell an edit from an addition.
    m_save = m_editing ? new PrimaryButton(QStringLiteral("Save Changes"), Icon::Save, [this] { submit(); }, true)
                       : new PrimaryButton(QStringLiteral("Add Product"), Icon::Add, [this] { submit(); }, true);
    m_save->setObjectName(QStringLiteral("productFormSave"));
    // The slot around the button is also the record of a running save: isSaving() asks it and no
    // separate flag is kept.
    m_saveSlot = new BusySlot(m_save, header);
    row->addWidget(m_saveSlot);
    return header;
}

// Creates the edit fit for the field and registers it with its labelled box under the field's
// number. buildBody() must call this for all eight fields before the constructor fills them.
QWidget* ProductFormPanel::textBox(Field which, const QString& label)
{
    QLineEdit* edit = nullptr;
    switch (which) {
    case Field::Cost:
    case Field::Selling:
        edit = new DecimalLineEdit;
        break;
    case Field::Stock:
    case Field::MinStock:
        edit = new QLineEdit;
        // Digits only: anything else is refused as it is typed (or pasted).
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        break;
    default:
        edit = new QLineEdit;
        break;
    }
    edit->setObjectName(QStringLiteral("productField%1").arg(at(which)));
    m_fields[at(which)] = edit;
    m_fieldBoxes[at(which)] = inlineField(label, edit);
    return m_fieldBoxes[at(which)];
}

QWidget* ProductFormPanel::buildBody()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("productFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("productFormPage"));
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 16, 20, 24);
    pageColumn->setSpacing(0);
    scroll->setWidget(page);

    // The banner sits in a box of its own so that hiding the box also removes the 14 pixels of
    // space below it.
    m_bannerBox = new QWidget(page);
    auto* bannerColumn = new QVBoxLayout(m_bannerBox);
    bannerColumn->setContentsMargins(0, 0, 0, 14);
    m_banner = new FormBanner(FormBanner::Kind::Error, QString(), false, m_bannerBox);
    m_banner->setObjectName(QStringLiteral("productFormBanner"));
    bannerColumn->addWidget(m_banner);
    m_bannerBox->hide();
    pageColumn->addWidget(m_bannerBox);

    auto* card = new QFrame(page);
    card->setProperty("orvRole", QStringLiteral("card"));
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(24, 20, 24, 24);
    c->setSpacing(12);
    pageColumn->addWidget(card);
    pageColumn->addStretch(1);
    // Starts a section: extra space above its label, except for the first, which already has the
    // card's margin.
    const auto section = [&](const QString& text, bool first = false) {
        if (!first)
            c->addSpacing(12);
        c->addWidget(sectionLabel(text, card));
    };

    section(QStringLiteral("Basic Information"), true);
    c->addLayout(fieldRow({{textBox(Field::Name, QStringLiteral("Product Name *")), 1},
                           {textBox(Field::Sku, QStringLiteral("SKU *")), 1},
                           {textBox(Field::Barcode, QStringLiteral("Barcode")), 1}}));
    m_type = new IdComboBox(QString());
    m_type->setObjectName(QStringLiteral("productType"));
    c->addLayout(fieldRow({{inlineField(QStringLiteral("Product Type *"), m_type), 1},
                           {textBox(Field::Description, QStringLiteral("Description")), 2}}));

    section(QStringLiteral("Categories *"));
    m_categoryNote = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, card);
    m_categoryNote->setObjectName(QStringLiteral("categoryNote"));
    c->addWidget(m_categoryNote);
    m_categories = new ChipPicker(card);
    m_categories->setObjectName(QStringLiteral("categoryChips"));
    m_categories->setAccessibleName(QStringLiteral("Categories"));
    c->addWidget(m_categories);
    // The picker reports only the id that was tapped. The new selection is worked out here and
    // written back, so the picker's selected() stays the one list that selections() reads.
    connect(m_categories, &ChipPicker::toggled, this, [this](const QString& id) {
        std::vector<QString> ids = m_categories->selected();
        toggle(ids, id);
        m_categories->setSelected(std::move(ids));
    });

    section(QStringLiteral("eTIMS Classification Code *"));
    m_etims = new EtimsCodeSearch(card);
    m_etims->setObjectName(QStringLiteral("etimsSearch"));
    c->addWidget(m_etims);

    section(QStringLiteral("eTIMS Codes (Required)"));
    m_country = new IdComboBox(QStringLiteral("Loading\u2026"));
    m_country->setObjectName(QStringLiteral("countryCode"));
    m_packaging = new IdComboBox(QStringLiteral("Loading\u2026"));
    m_packaging->setObjectName(QStringLiteral("packagingUnit"));
    m_quantityUnit = new IdComboBox(QStringLiteral("Loading\u2026"));
    m_quantityUnit->setObjectName(QStringLiteral("quantityUnit"));
    c->addLayout(fieldRow({{inlineField(QStringLiteral("Country of Origin *"), m_country), 1},
                           {inlineField(QStringLiteral("Packaging Unit *"), m_packaging), 1},
                           {inlineField(QStringLiteral("Quantity Unit *"), m_quantityUnit), 1}}));

    section(QStringLiteral("Pricing & Stock"));
    m_tax = new IdComboBox(QStringLiteral("None"));
    m_tax->setObjectName(QStringLiteral("taxCategory"));
    c->addLayout(fieldRow({{inlineField(QStringLiteral("Tax Category"), m_tax), 1},
                           {textBox(Field::Cost, QStringLiteral("Cost Price (Ksh) *")), 1},
                           {textBox(Field::Selling, QStringLiteral("Selling Price (Ksh) *")), 1}}));
    QWidget* stock = textBox(Field::Stock, QStringLiteral("Initial Stock"));
    QWidget* minStock = textBox(Field::MinStock, QStringLiteral("Min Stock Level"));
    stock->setFixedWidth(kStockFieldWidth);
    minStock->setFixedWidth(kStockFieldWidth);
    // Shares of 0 and the stretch after them keep the two fixed-width fields at the left instead
    // of spreading them over the row.
    QHBoxLayout* stockRow = fieldRow({{stock, 0}, {minStock, 0}});
    stockRow->addStretch(1);
    c->addLayout(stockRow);

    // Label, chips and top margin share one container, so showColors() can hide the whole section
    // when there are no colours. It starts hidden until a list has some.
    m_colorSection = new QWidget(card);
    auto* colorColumn = new QVBoxLayout(m_colorSection);
    colorColumn->setContentsMargins(0, 12, 0, 0);
    colorColumn->setSpacing(12);
    colorColumn->addWidget(sectionLabel(QStringLiteral("Colors (optional)"), m_colorSection));
    m_colors = new ChipPicker(m_colorSection);
    m_colors->setObjectName(QStringLiteral("colorChips"));
    m_colors->setAccessibleName(QStringLiteral("Colors"));
    colorColumn->addWidget(m_colors);
    m_colorSection->hide();
    c->addWidget(m_colorSection);
    connect(m_colors, &ChipPicker::toggled, this, [this](const QString& id) {
        std::vector<QString> ids = m_colors->selected();
        toggle(ids, id);
        m_colors->setSelected(std::move(ids));
    });

    return scroll;
}

// Each list is subscribed to and also shown once directly, so data that is already loaded appears
// without waiting for a change. The subscriptions are kept in m_subscriptions, since the callbacks
// use this form's widgets.
void ProductFormPanel::watchPickLists()
{
    AppState& app = appState();
    m_subscriptions.push_back(app.categoriesProvider.subscribe([this] { showCategories(); }));
    m_subscriptions.push_back(app.taxCategoriesProvider.subscribe([this] { showTaxCategories(); }));
    const std::pair<Query<std::vector<ApiEtimsCode>>*, IdComboBox*> codeLists[] = {
        {&app.originCountryCodesProvider, m_country},
        {&app.packagingUnitCodesProvider, m_packaging},
        {&app.quantityUnitCodesProvider, m_quantityUnit},
    };
    for (const auto& [query, box] : codeLists) {
        // The callback captures its own copies of the query and the box pointer, because the array
        // and the loop's names are gone when it runs.
        Query<std::vector<ApiEtimsCode>> q = *query;
        IdComboBox* target = box;
        m_subscriptions.push_back(q.subscribe([q, target] { fillCodeBox(target, q.get()); }));
        fillCodeBox(target, q.get());
    }
    m_subscriptions.push_back(app.allColorsProvider.subscribe([this] { showColors(); }));
    showCategories();
    showTaxCategories();
    showColors();
}

// Shows either the chips or a note in their place. The selection is not touched, so a choice set
// before the list arrived is still there when its chips appear.
void ProductFormPanel::showCategories()
{
    const auto& value = appState().categoriesProvider.get();
    const auto* list = listOf(value);
    std::vector<ChipPicker::Chip> chips;
    if (list)
        for (const auto& cat : *list)
            chips.push_back({cat.id, cat.name, std::nullopt});
    m_categories->setChips(chips);
    m_categories->setVisible(!chips.empty());
    QString note;
    if (chips.empty())
        note = !list && value.isLoading() ? QStringLiteral("Loading categories\u2026")
                                          : QStringLiteral("No categories available.");
    m_categoryNote->setText(note);
    m_categoryNote->setVisible(!note.isEmpty());
}

// isHidden() looks at the label's own state, so the note can be read even when the form is not on
// screen.
QString ProductFormPanel::categoryNote() const { return m_categoryNote->isHidden() ? QString() : m_categoryNote->text(); }

void ProductFormPanel::showColors()
{
    std::vector<ChipPicker::Chip> chips;
    if (const auto* list = listOf(appState().allColorsProvider.get()))
        for (const auto& color : *list)
            chips.push_back({color.id, color.name, chipSwatchColor(color.hexCode)});
    m_colors->setChips(chips);
    // An empty or failed list removes the optional section altogether, with no note as categories
    // have.
    m_colorSection->setVisible(!chips.empty());
}

bool ProductFormPanel::isColorSectionShown() const { return !m_colorSection->isHidden(); }

void ProductFormPanel::showTaxCategories()
{
    std::vector<IdComboBox::Item> items;
    if (const auto* list = listOf(appState().taxCategoriesProvider.get()))
        for (const auto& t : *list)
            items.push_back({t.id, taxCategoryLabel(t)});
    // Only the items are replaced; the chosen tax category was set in the constructor and is not
    // set again here.
    m_tax->setItems(items);
}

QLineEdit* ProductFormPanel::field(Field which) const { return m_fields[at(which)]; }

QString ProductFormPanel::fieldErrorText(Field which) const { return fieldError(m_fieldBoxes[at(which)]); }

QString ProductFormPanel::bannerText() const { return m_bannerBox->isHidden() ? QString() : m_banner->text(); }

// True from setSaving(true) until setSaving(false), that is for as long as the slot is busy.
bool ProductFormPanel::isSaving() const { return m_saveSlot->isBusy(); }

// The texts exactly as typed; checking them is left to productBody(). The initialiser follows the
// order of the members of Texts.
Texts ProductFormPanel::texts() const
{
    const auto text = [this](Field f) { return m_fields[at(f)]->text(); };
    return Texts{text(Field::Name), text(Field::Sku),     text(Field::Barcode), text(Field::Description),
                     text(Field::Cost), text(Field::Selling), text(Field::Stock),   text(Field::MinStock)};
}

Selections ProductFormPanel::selections() const
{
    Selections s;
    s.categoryIds = m_categories->selected();
    s.subCategoryIds = m_subCategoryIds;
    s.colorIds = m_colors->selected();
    s.taxCategoryId = m_tax->chosenId();
    s.classificationCodeId = m_etims->pickedId();
    s.countryCodeId = m_country->chosenId();
    s.packagingUnitId = m_packaging->chosenId();
    s.quantityUnitId = m_quantityUnit->chosenId();
    // With no type chosen an empty text is passed on, for which productTypeOrDefault() supplies
    // the type.
    s.productType = productTypeOrDefault(m_type->chosenId().value_or(QString()));
    return s;
}

// Sets each listed field on every call, with an empty text where there is no error, so messages
// from an earlier attempt go away. Barcode and description have no entry because nothing reports
// an error for them.
void ProductFormPanel::showFieldErrors(const FieldErrors& e)
{
    const std::pair<Field, const std::optional<QString>*> shown[] = {
        {Field::Name, &e.name}, {Field::Sku, &e.sku},     {Field::Cost, &e.cost},
        {Field::Selling, &e.selling}, {Field::Stock, &e.stock}, {Field::MinStock, &e.minStock},
    };
    for (const auto& [f, message] : shown)
        setFieldError(m_fieldBoxes[at(f)], message->value_or(QString()));
}

void ProductFormPanel::setBanner(const QString& text)
{
    m_banner->setText(text);
    m_bannerBox->setVisible(!text.isEmpty());
}

// Cancel is disabled during a save but the back button is not, so the form can be closed with a
// request still running; save() allows for that.
void ProductFormPanel::setSaving(bool saving)
{
    if (saving)
        m_saveSlot->begin();
    else
        m_saveSlot->end();
    m_cancel->setEnabled(!saving);
}

// Goes from local checks to the request: a refused form or a target that cannot be made ends here
// with the form still editable, and only then does the busy state begin.
void ProductFormPanel::submit()
{
    if (isSaving() || m_closed)
        return;
    // Holds either a Refusal, with messages for fields and perhaps a banner, or the finished JSON
    // body.
    const auto result = productBody(texts(), selections());
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        showFieldErrors(refusal->fields);
        if (refusal->banner)
            setBanner(*refusal->banner);
        return;
    }
    // The input passed, so any field messages of an earlier attempt are cleared.
    showFieldErrors({});
    Target target;
    // saveTarget() can throw an ApiException. It is caught before setSaving(true), so the form is
    // not left busy with no request to end it.
    try {
        target = saveTarget(m_editing);
    } catch (const ApiException& e) {
        setBanner(e.message());
        return;
    }
    setSaving(true);
    setBanner(QString());
    // The coroutine gets guarded pointers that turn null when their widget is deleted. The window
    // is looked up now because a form that is gone later could no longer tell which window it was
    // in.
    save(QPointer<ProductFormPanel>(this), QPointer<QWidget>(window()), std::move(target), std::get<Json>(result),
         m_onSaved);
}

void ProductFormPanel::close()
{
    if (m_closed)
        return;
    // Set before the callback, so a close() called from within it returns at once and m_onClose
    // runs at most once.
    m_closed = true;
    if (m_onClose)
        m_onClose();
}

// Sends the product and reports the outcome. After the co_await the form may be closed or deleted,
// so everything this needs comes in as parameters, and the form is used only after the check
// below.
QCoro::Task<> ProductFormPanel::save(QPointer<ProductFormPanel> form, QPointer<QWidget> window, Target target,
                                     Json body, std::function<void()> onSaved)
{
    std::exception_ptr failure;
    try {
        // Read inside the try, so an exception thrown here is reported in the same way as a failed
        // request.
        const QString token = appState().auth.token();
        // A new product is posted and an existing one is put; both give the same task type, so one
        // co_await serves both.
        QCoro::Task<WriteReply> saving = target.isNew ? postWrite(std::move(target.path), std::move(body), token)
                                                      : putWrite(std::move(target.path), std::move(body), token);
        (void)co_await std::move(saving);
    } catch (...) {
        // The exception is kept so that success and failure are both handled below, after the
        // form's state has been looked at once.
        failure = std::current_exception();
    }
    // A form closed meanwhile is gone for this save, even before Qt deletes it.
    const bool open = form && !form->m_closed;
    if (!failure) {
        // The product is saved: the list refreshes whether or not its form is still there.
        if (onSaved)
            onSaved();
        // Checked before onSaved ran, so a form still open at that point is closed through its own
        // close(). The busy state is not ended, because the form is finished.
        if (open)
            form->close();
        co_return;
    }
    const QString text = productFailureText(failure);
    if (open) {
        // Ending the busy state lets the user correct the input, which is still in the fields, and
        // submit again.
        form->setSaving(false);
        form->setBanner(text);
    } else if (window) {
        // The form can no longer show the text, so it goes to the window that held it; if that is
        // gone too, nothing is shown.
        MessageBar::error(window, text);
    }
}

} // namespace orv::inventory
