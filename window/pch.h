// The Qt headers most of the window's sources include, with those of its
// generated forms, compiled once for the whole library: most of each
// source's build time is these headers.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <optional>
#include <vector>
