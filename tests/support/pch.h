// The headers nearly every test program includes, precompiled once for all.
// Only those: a larger header costs every test program to load.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <complex>
#include <memory>
#include <optional>
#include <vector>
