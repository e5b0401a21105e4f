#pragma once
// The program's pictures, drawn here: navigation images, the main window's
// picture, the splash, the login and user-management backgrounds and the
// faces of the user-management buttons.
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace quorlin::app::pictures {

// An image of the navigation image list by its index; a blank icon for an
// index the list does not have.
QIcon navigationImage(int index);

QPixmap mainPicture(const QSize& size);
QPixmap splashPicture(const QSize& size);
QPixmap loginPicture(const QSize& size);
QPixmap userManagerPicture(const QSize& size);

enum class UserButton { Add, Modify, Delete };
QPixmap userButtonFace(UserButton button, const QSize& size);

}  // namespace quorlin::app::pictures
