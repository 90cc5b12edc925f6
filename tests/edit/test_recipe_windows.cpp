#include <QtTest>
class TestRecipeWindows : public QObject { Q_OBJECT };
QTEST_MAIN(TestRecipeWindows)
#include "test_recipe_windows.moc"
