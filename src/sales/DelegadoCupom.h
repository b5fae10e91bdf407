#pragma once
// The painter of the sales screen's receipt lines. At each new item the list lays out all its
// lines again (asking the size of the last one) and repaints every line on screen, and the
// style shapes a line's text two or three times for each; this delegate keeps each line
// shaped and paints it and gives its size as the style does, with the style's own background,
// selection and colours. What it does not handle the same way (a focus frame, an icon, a check
// box, wrapping, other alignments, a line that does not fit, a style sheet) goes to the style.
#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace vendas {

class DelegadoCupom : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Lines kept shaped.
    int linhasGuardadas() const { return int(linhas_.size()); }

private:
    struct Linha {
        QFont fonte;
        QTextLayout layout;
        QSize tamanho;   // of the text, as the style rounds it
    };
    // The line shaped once, or nullptr when it is not a plain single line.
    const Linha* linha(const QString& texto, const QFont& fonte) const;

    // The lines painted most recently; a sale's lines on screen are far fewer.
    mutable QCache<QString, Linha> linhas_{256};
};

} // namespace vendas
