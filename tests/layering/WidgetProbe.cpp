// Must not compile in a rule library: the rules reach no widget.
#include <QWidget>

int widgetProbe()
{
    return QWidget().width();
}
