// A window that dispatches its tools by comparing IDs: the command rule must refuse it.
void frmSample::Toolbar_ToolClick(const QString &id)
{
    if (id == QLatin1String("ID_Cut"))
        cut();
    else if (id == QLatin1String("ID_Copy"))
        copy();
}
