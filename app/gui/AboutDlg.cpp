/*
 * Builds the About box from a picture painted in code and labels filled from the header's version
 * constants. The two accessors read the labels back, so they return the text on display and not
 * the bare constants.
 */
#include "app/gui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
// The program's picture: a coil over a meshed block.
QPixmap ProgramPicture() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 120), 1));
    p.setBrush(QColor(170, 190, 220));
    p.drawRect(10, 30, 44, 26);
    // Lines at x = 21, 32 and 43 cut the block, 10 to 54, into four columns of 11.
    for (int x = 21; x < 54; x += 11)
        p.drawLine(x, 30, x, 56);
    p.drawLine(10, 43, 54, 43);
    p.setPen(QPen(QColor(200, 100, 20), 3));
    p.setBrush(Qt::NoBrush);
    // The ellipses start at y = 8, 14 and 20 and are 10 high, so they overlap by 4 and the last
    // ends at 30, the block's top edge.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(14, 8 + 6 * i, 36, 10));
    return pm;
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Vendralume Interface (TOLV)");
    // Widgets parented to the dialog are deleted with it.
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPicture());
    layout->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    m_version = new QLabel(QString("TOLV Version %1").arg(kTOLVVersion), this);
    m_version->setObjectName("version");
    m_release = new QLabel(QString("Release Date %1").arg(kTOLVReleaseDate), this);
    m_release->setObjectName("release");
    layout->addWidget(m_version, 0, 1);
    layout->addWidget(m_release, 1, 1);
    layout->addWidget(new QLabel("Pre- and post-processor of the Vendralume\n"
                                 "electromagnetic field solver.",
                                 this),
                      2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 4, 0, 1, 2);
}

QString CAboutDlg::VersionLine() const { return m_version->text(); }

QString CAboutDlg::ReleaseLine() const { return m_release->text(); }
