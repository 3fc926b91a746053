/*
 * Reads and writes tool-bar layout files: a ToolBarLayout root of Version 1, a Tools section of
 * Tool elements whose Items name other tools by ID, and a Bars section of Bar elements listing
 * Items the same way. Reader builds every tool first and then fills menus and bars by resolving
 * IDs against them, so a menu may name a tool defined after it. It then refuses menus that contain
 * themselves, and every problem throws a ComError naming the file. writeLayout emits the same
 * elements and attributes that Reader expects.
 */
#include "platform/toolbar/LayoutFile.h"

#include "platform/com/RuntimeError.h"
#include "platform/fs/FileSystem.h"
#include "platform/toolbar/Tool.h"
#include "platform/xml/Dom.h"

#include <QHash>
#include <QSet>

namespace Toolbar {

namespace {

const QString errorSource = QStringLiteral("Toolbar");
const QString rootName = QStringLiteral("ToolBarLayout");
// The only Version the reader accepts, and the one writeLayout stamps.
const QString formatVersion = QStringLiteral("1");

// Flags are stored as "1" or "0", the only values readFlag accepts.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads one layout file; every complaint names the file.
class Reader {
public:
    explicit Reader(QString path) : m_path(std::move(path)) {}

    Layout read()
    {
        // The layout is filled in place so that, on failure, the tools made so far can still be
        // reached to take their menus apart.
        Layout layout;
        try {
            readInto(layout);
        } catch (...) {
            // Menus of a refused layout may hold one another: let them go.
            for (const ToolPtr &tool : layout.tools) {
                if (tool->hasMenu())
                    tool->Menu().Tools().Clear();
            }
            throw;
        }
        return layout;
    }

private:
    void readInto(Layout &layout) const
    {
        Xml::Document document;
        // A file that cannot be loaded or parsed reports the parser's own error code and reason,
        // not ErrInvalidCall.
        if (!document.load(m_path)) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode,
                                QStringLiteral("The tool-bar layout %1 cannot be read: %2")
                                    .arg(m_path, error.reason),
                                errorSource);
        }
        const Xml::Node root = document.documentElement();
        // Both the root name and the Version must match exactly; other versions are refused rather
        // than guessed at.
        if (root.nodeName() != rootName || root.getAttribute(QStringLiteral("Version")) != formatVersion)
            fail(QStringLiteral("it is no tool-bar layout of version %1").arg(formatVersion));

        // First pass: create every tool, so that Item references below can point forward to tools
        // defined later in the file.
        const QList<Xml::Node> toolNodes = children(section(root, QStringLiteral("Tools")), QStringLiteral("Tool"));
        QHash<QString, ToolPtr> tools;
        for (const Xml::Node &node : toolNodes) {
            ToolPtr tool = readTool(node);
            // IDs compare exactly, and a repeated ID fails before the second tool joins the
            // layout.
            if (tools.contains(tool->id()))
                fail(QStringLiteral("the tool ID \"%1\" is used twice").arg(tool->id()));
            tools.insert(tool->id(), tool);
            layout.tools.Add(tool);
        }
        // Second pass: fill the menus. The lookup by Id cannot miss, since the first pass
        // registered every node's ID.
        for (const Xml::Node &node : toolNodes) {
            const ToolPtr tool = tools.value(node.getAttribute(QStringLiteral("Id")));
            const QList<Xml::Node> items = children(node, QStringLiteral("Item"));
            // Only tools made with a menu can list Items; any other kind is refused here instead
            // of reaching Menu(), whose error would not name the file.
            if (!items.isEmpty() && !tool->hasMenu())
                fail(QStringLiteral("the tool \"%1\" lists tools but is no menu").arg(tool->id()));
            for (const Xml::Node &item : items)
                tool->Menu().Tools().Add(resolve(tools, item));
        }
        // The cycle check runs only after every menu is filled, because a cycle may close through
        // a tool that is read later.
        for (const ToolPtr &tool : layout.tools)
            checkNotInsideItself(tool);

        QSet<QString> barNames;
        // Bars resolve Items against the same tools, so one tool object may stand in several bars
        // and menus at once.
        for (const Xml::Node &node : children(section(root, QStringLiteral("Bars")), QStringLiteral("Bar"))) {
            auto bar = readBar(node);
            if (barNames.contains(bar->name()))
                fail(QStringLiteral("the bar \"%1\" is named twice").arg(bar->name()));
            barNames.insert(bar->name());
            for (const Xml::Node &item : children(node, QStringLiteral("Item")))
                bar->Tools().Add(resolve(tools, item));
            layout.bars.append(bar);
        }
    }

    // Being [[noreturn]] lets callers use fail() as a guard with no return after it; every
    // complaint is ErrInvalidCall with the path.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The tool-bar layout %1 is not valid: %2").arg(m_path, what),
                            errorSource);
    }

    Xml::Node section(const Xml::Node &root, const QString &name) const
    {
        // A missing Tools or Bars section fails, even for a layout that holds no tools or no bars.
        const Xml::Node node = root.selectSingleNode(name);
        if (!node)
            fail(QStringLiteral("the element %1 is missing").arg(name));
        return node;
    }

    // The element children of `parent`, each of which must be named `name`.
    QList<Xml::Node> children(const Xml::Node &parent, const QString &name) const
    {
        QList<Xml::Node> result;
        for (const Xml::Node &child : parent.childNodes()) {
            // Text and comment nodes are skipped; any other element name is an error, so a
            // misspelt element is never silently ignored.
            if (child.nodeType() != Xml::NodeType::Element)
                continue;
            if (child.nodeName() != name)
                fail(QStringLiteral("unexpected element %1 in %2").arg(child.nodeName(), parent.nodeName()));
            result.append(child);
        }
        return result;
    }

    bool readFlag(const Xml::Node &node, const QString &name, bool fallback) const
    {
        const QString text = node.getAttribute(name);
        // An absent or empty attribute takes the fallback, and anything but exactly "0" or "1"
        // (such as "true") fails.
        if (text.isEmpty())
            return fallback;
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            fail(QStringLiteral("%1=\"%2\" is neither 0 nor 1").arg(name, text));
        return text == QLatin1String("1");
    }

    ToolPtr readTool(const Xml::Node &node) const
    {
        // Id and a known Kind are required, while Caption, Group and Tag are taken as found;
        // description, text and items are neither read here nor written by writeLayout.
        const QString id = node.getAttribute(QStringLiteral("Id"));
        if (id.isEmpty())
            fail(QStringLiteral("a tool has no ID"));
        ToolKind kind;
        const QString kindName = node.getAttribute(QStringLiteral("Kind"));
        if (!toolKindFromName(kindName, kind))
            fail(QStringLiteral("the tool \"%1\" has the unknown kind \"%2\"").arg(id, kindName));
        auto tool = std::make_shared<Tool>(id, kind, node.getAttribute(QStringLiteral("Caption")));
        tool->setGroup(node.getAttribute(QStringLiteral("Group")));
        tool->setTag(node.getAttribute(QStringLiteral("Tag")));
        // Visible and Enabled default to true, and Checked defaults to false.
        tool->setVisible(readFlag(node, QStringLiteral("Visible"), true));
        tool->setEnabled(readFlag(node, QStringLiteral("Enabled"), true));
        tool->setChecked(readFlag(node, QStringLiteral("Checked"), false));
        return tool;
    }

    std::shared_ptr<Bar> readBar(const Xml::Node &node) const
    {
        const QString name = node.getAttribute(QStringLiteral("Name"));
        if (name.isEmpty())
            fail(QStringLiteral("a bar has no name"));
        // MenuBar defaults to false; Area is required and must be a name that dockAreaFromName
        // knows.
        auto bar = std::make_shared<Bar>(name, readFlag(node, QStringLiteral("MenuBar"), false));
        DockArea area;
        const QString areaName = node.getAttribute(QStringLiteral("Area"));
        if (!dockAreaFromName(areaName, area))
            fail(QStringLiteral("the bar \"%1\" has the unknown area \"%2\"").arg(name, areaName));
        bar->setArea(area);
        bool isNumber = false;
        // Row must be a whole number of at least 0: a missing Row, "x" or "-1" fails, while "2"
        // gives row 2.
        const qint32 row = node.getAttribute(QStringLiteral("Row")).toInt(&isNumber);
        if (!isNumber || row < 0)
            fail(QStringLiteral("the bar \"%1\" has no valid row").arg(name));
        bar->setRow(row);
        bar->setVisible(readFlag(node, QStringLiteral("Visible"), true));
        return bar;
    }

    ToolPtr resolve(const QHash<QString, ToolPtr> &tools, const Xml::Node &item) const
    {
        const QString id = item.getAttribute(QStringLiteral("Id"));
        const ToolPtr tool = tools.value(id);
        if (!tool)
            fail(QStringLiteral("\"%1\" names no tool").arg(id));
        return tool;
    }

    // A menu that opens itself, directly or through its submenus, would never end.
    void checkNotInsideItself(const ToolPtr &menuTool) const
    {
        if (!menuTool->hasMenu())
            return;
        // Walks depth-first with an explicit stack from menuTool through every submenu it reaches,
        // and `seen` stops any submenu being expanded twice, so the walk ends even when a cycle
        // avoids menuTool. For example, if A lists B and B lists A, walking from A reaches A in
        // B's list and fails; a cycle of B and C reached from A is reported when B itself is
        // checked.
        QList<ToolPtr> pending{menuTool};
        QSet<const Tool *> seen;
        while (!pending.isEmpty()) {
            const ToolPtr current = pending.takeLast();
            for (const ToolPtr &item : current->Menu().Tools()) {
                if (item == menuTool)
                    fail(QStringLiteral("the menu \"%1\" contains itself").arg(menuTool->id()));
                if (item->hasMenu() && !seen.contains(item.get())) {
                    seen.insert(item.get());
                    pending.append(item);
                }
            }
        }
    }

    QString m_path;
};

void appendItems(Xml::Document &document, Xml::Node &parent, const ToolList &tools)
{
    // Menus and bars store only the IDs of their tools; each tool itself is written once, in the
    // Tools section.
    for (const ToolPtr &tool : tools) {
        Xml::Node item = document.createElement(QStringLiteral("Item"));
        item.setAttribute(QStringLiteral("Id"), tool->id());
        parent.appendChild(item);
    }
}

} // namespace

Layout readLayout(const QString &path)
{
    // The path is turned into its native form before reading, and error texts show that form.
    return Reader(Fs::nativePath(path)).read();
}

void writeLayout(const QString &path, const Layout &layout)
{
    Xml::Document document;
    // readLayout accepts the written file only if every tool that a menu or bar lists is itself in
    // layout.tools, tool IDs and bar names are unique, and no menu contains itself.
    Xml::Node root = document.createElement(rootName);
    root.setAttribute(QStringLiteral("Version"), formatVersion);
    document.setDocumentElement(root);

    Xml::Node toolsNode = root.appendChild(document.createElement(QStringLiteral("Tools")));
    for (const ToolPtr &tool : layout.tools) {
        Xml::Node node = document.createElement(QStringLiteral("Tool"));
        node.setAttribute(QStringLiteral("Id"), tool->id());
        node.setAttribute(QStringLiteral("Kind"), toolKindName(tool->kind()));
        node.setAttribute(QStringLiteral("Caption"), tool->caption());
        node.setAttribute(QStringLiteral("Group"), tool->group());
        node.setAttribute(QStringLiteral("Tag"), tool->tag());
        node.setAttribute(QStringLiteral("Visible"), flag(tool->visible()));
        node.setAttribute(QStringLiteral("Enabled"), flag(tool->enabled()));
        node.setAttribute(QStringLiteral("Checked"), flag(tool->checked()));
        // Only tools with a menu get Item children, which matches the reader's rule.
        if (tool->hasMenu())
            appendItems(document, node, tool->Menu().Tools());
        toolsNode.appendChild(node);
    }

    Xml::Node barsNode = root.appendChild(document.createElement(QStringLiteral("Bars")));
    for (const auto &bar : layout.bars) {
        Xml::Node node = document.createElement(QStringLiteral("Bar"));
        node.setAttribute(QStringLiteral("Name"), bar->name());
        node.setAttribute(QStringLiteral("MenuBar"), flag(bar->isMenuBar()));
        node.setAttribute(QStringLiteral("Area"), dockAreaName(bar->area()));
        node.setAttribute(QStringLiteral("Row"), QString::number(bar->row()));
        node.setAttribute(QStringLiteral("Visible"), flag(bar->visible()));
        appendItems(document, node, bar->Tools());
        barsNode.appendChild(node);
    }
    document.save(Fs::nativePath(path));
}

} // namespace Toolbar
