/*
 * Checks the catalog toolbar that CatalogToolbar::make builds. The General band must hold the
 * commands and separators in one fixed order, and the languages tool must be a combo box. Each
 * pop-up menu's entries must be the very tool objects that stand on the band. Every tool an area
 * switches must also stand on the band, and area 3 switches none.
 */
#include "designer/catalog/CatalogToolbar.h"

#include <gtest/gtest.h>

using namespace Halvane;

TEST(CatalogToolbar, TheBandListsEveryCommandOnceAndThePopUpsShareItsTools)
{
    const auto toolbar = CatalogToolbar::make();
    const auto band = toolbar->FindBar(CatalogToolbar::GeneralBar);
    ASSERT_TRUE(band);
    QStringList ids;
    for (const Toolbar::ToolPtr &tool : band->Tools())
        ids.append(tool->kind() == Toolbar::ToolKind::Separator ? QStringLiteral("|") : tool->id());
    EXPECT_EQ(ids.join(QLatin1Char(' ')),
              QStringLiteral("ID_GeneralProperties ID_Documentation | ID_NewProfile ID_DuplicateProfile ID_EditProfile "
                             "ID_DeleteProfile ID_ImportProfiles | ID_ExpandAll ID_CollapseAll ID_NewRootMenuItem "
                             "ID_NewMenuItem ID_EditMenuItem ID_DeleteMenuItem ID_Languages | ID_AddJobs ID_RemoveJobs "
                             "ID_RefreshJobs"));
    EXPECT_EQ(toolbar->Tools().Item(CatalogToolbar::LanguagesTool)->kind(), Toolbar::ToolKind::ComboBox);

    for (const QString &menu : {CatalogToolbar::ProfilesMenu, CatalogToolbar::MenuItemsMenu, CatalogToolbar::JobsMenu}) {
        const Toolbar::ToolPtr popUp = toolbar->Tools().Item(menu);
        ASSERT_TRUE(popUp->hasMenu());
        for (const Toolbar::ToolPtr &entry : popUp->Menu().Tools())
            EXPECT_EQ(entry, band->Tools().Item(entry->id())) << entry->id().toStdString();
    }
    // Every tool an area switches stands on the band.
    for (qint16 area : {0, 1, 2}) {
        for (const QString &id : CatalogToolbar::areaTools(area))
            EXPECT_TRUE(band->Tools().Exists(id)) << id.toStdString();
    }
    EXPECT_TRUE(CatalogToolbar::areaTools(3).isEmpty());
}
