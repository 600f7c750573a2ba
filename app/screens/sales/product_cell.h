#pragma once
// The product cell of a quotation or delivery-note line: the name field with catalogue
// suggestions while the line is typed, or the chosen product's name (cut with "…") and a green
// swap button once a suggestion was picked. The line decides what a pick or a swap changes.
#include "models/catalogue_models.h"

#include <QWidget>

#include <vector>

namespace orv {

class CatalogLineEdit;
class ElidedLabel;

namespace sales {

class ProductCell : public QWidget {
    Q_OBJECT
public:
    // chosenName and swapName: the object names of the chosen name and of its swap button.
    ProductCell(const QString& hint, const QString& chosenName, const QString& swapName, int minWidth,
                QWidget* parent = nullptr);

    CatalogLineEdit* nameField() const { return m_name; }
    void setCatalog(const std::vector<ApiProduct>* products);
    // Shows name as the chosen product, or the name field holding it.
    void showProduct(bool chosen, const QString& name);

signals:
    void picked(const ApiProduct& product);
    void swapRequested();

private:
    const std::vector<ApiProduct>* m_products = nullptr;
    CatalogLineEdit* m_name;
    QWidget* m_chosenBox;
    ElidedLabel* m_chosen;
};

} // namespace sales
} // namespace orv
