#include "toolkit/pagefile.h"

namespace toolkit {

std::unique_ptr<QTextDocument> openPage(const QString& fileName) {
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(
        QStringLiteral("La page « %1 » ne peut pas encore être affichée.").arg(fileName));
    return document;
}

}  // namespace toolkit
