#pragma once
// Paging of server lists: the page count of a reply, the step back from an empty page past the
// last, and the pager strip under a list ("Page p of n" and two chevron buttons).
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;

namespace orv {

class TapButton;

// Pages for total rows at pageSize rows a page: ceil(total / pageSize) (0 for total <= 0), or 1
// when pageSize < 1.
// Never overflows, whatever the server sends.
std::int64_t pageCount(std::int64_t total, std::int64_t pageSize);

// The page to go to when the reply for `page` came back with no rows: max(1, min(page - 1,
// pages)) for page > 1; none on page 1 (the list then shows its empty text). `rowsOnPage` is
// the server's row count, never a locally filtered one.
std::optional<std::int64_t> pageAfterEmptyReply(std::int64_t page, std::int64_t rowsOnPage, std::int64_t pages);

// The strip under a paged list, in one of three forms: "Page p of n" at the left with the two
// buttons at the right, the buttons either side of "p / n", centred (plain icon buttons there),
// or either side of "Page p of n", centred. With one page or fewer it
// is an empty strip, kStripHeight high unless the list asks for another gap.
class Pager : public QWidget {
    Q_OBJECT
public:
    enum class Form { PageOf, Centred, CentredPageOf };

    explicit Pager(QWidget* parent = nullptr);
    explicit Pager(Form form, QWidget* parent = nullptr);

    Form form() const { return m_form; }
    // The height of the empty strip left where the pager is left out.
    void setEmptyHeight(int height);

    // Shows page of pages; the buttons request page - 1 / page + 1 within 1..pages.
    void setPages(std::int64_t page, std::int64_t pages);
    std::int64_t page() const { return m_page; }
    std::int64_t pages() const { return m_pages; }
    bool isShown() const { return m_pages > 1; } // false: only the empty strip

    QString text() const;

    static constexpr int kStripHeight = 36;
    static constexpr int kButtonSize = 34;
    static constexpr int kIconPx = 18;

signals:
    void pageRequested(std::int64_t page);

private:
    void updateHeight();

    Form m_form = Form::PageOf;
    int m_emptyHeight = kStripHeight;
    std::int64_t m_page = 1;
    std::int64_t m_pages = 1;
    QLabel* m_label;
    TapButton* m_previous;
    TapButton* m_next;
};

} // namespace orv
