#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace traducoes {

bool instala()
{
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // Owned by the application: it lives as long as the texts it translates.
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(app);
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

}
