/*
 * Helpers for screens: a blank test, an error box that can end the action under way, and the
 * enabling of a container's controls.
 */
#include "Consiste.h"

#include "_rtl/Exceptions.h"
#include "_vcl/ErrorMessages.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"


namespace Consiste {

bool EmptyString(const QString& s) {
    return s.trimmed().isEmpty();
}

void MensErro(const QString& text, bool stop) {
    TForm* screen = Application ? Application->ActiveForm() : nullptr;
    const QString title = screen ? screen->Caption() : ApplicationTitle();
    ErrorMessages::Show(ErrorMessages::TKind::Refusal, screen, title, text);
    if (stop)
        Abort();
}

void SetChildEnabled(QWidget* container, bool enabled) {
    // A dialog parented to the container is found here too; isWindow leaves its setting alone.
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (!child->isWindow())
            child->setEnabled(enabled);
}

} // namespace Consiste
