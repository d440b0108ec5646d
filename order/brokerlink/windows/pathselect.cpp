#include "order/brokerlink/windows/pathselect.h"

#include "platform/ui/messagebox.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "路徑選擇";

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

// A field of the mounts table: "\040" and the like stand for the octal character.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool Under(const std::string& path, const std::string& folder)
{
    return path == folder ||
        (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

std::vector<std::string> SystemMountPoints()
{
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> points;
    for (const std::string& p : MountPoints(text.str()))
        if (IsFolder(p))
            points.push_back(p);
    if (points.empty())
        points.push_back("/");
    return points;
}

// The sub-folders of a folder, by name (hidden ones left out); none when it cannot be read.
std::vector<std::string> SubFolders(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

std::string TrimFolder(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

std::vector<std::string> MountPoints(const std::string& mountsText)
{
    static const std::set<std::string> virtualTypes = {
        "proc",    "sysfs",   "devtmpfs", "devpts",     "cgroup",    "cgroup2",  "securityfs", "pstore",
        "debugfs", "tracefs", "mqueue",   "hugetlbfs",  "configfs",  "fusectl",  "bpf",        "binfmt_misc",
        "autofs",  "nsfs",    "efivarfs", "rpc_pipefs", "selinuxfs", "squashfs", "ramfs",      "overlay_none",
    };
    std::vector<std::string> points{"/"};
    std::istringstream lines(mountsText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        point = Unescape(point);
        if (point.empty() || point[0] != '/' || virtualTypes.count(type))
            continue;
        if (Under(point, "/proc") || Under(point, "/sys") || Under(point, "/dev") ||
            (Under(point, "/run") && !Under(point, "/run/media")))
            continue;
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

TPathSelect::TPathSelect(TComponent* owner) : TForm(owner)
{
    Build();
}

TPathSelect::~TPathSelect() = default;

void TPathSelect::Build()
{
    SetName("PathSelect");
    SetCaption(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(354, 266);

    Label1 = new QLabel(QString::fromUtf8("路徑名稱"), this);
    Label1->setGeometry(10, 8, 240, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(10, 26, 240, 22);
    Label2 = new QLabel(QString::fromUtf8("目錄選取"), this);
    Label2->setGeometry(10, 56, 240, 16);
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(10, 74, 240, 132);
    Label3 = new QLabel(QString::fromUtf8("磁碟機選取"), this);
    Label3->setGeometry(10, 214, 240, 16);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(10, 232, 240, 24);
    for (const std::string& point : SystemMountPoints())
        DriveComboBox1->addItem(QString::fromStdString(point));
    Button1 = new QPushButton(QString::fromUtf8("確定"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(266, 26, 78, 26);
    Button2 = new QPushButton(QString::fromUtf8("取消"), this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(266, 60, 78, 26);

    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    QObject::connect(Edit1, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    QObject::connect(DirectoryListBox1, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { DirectoryListBox1Click(item); });
    QObject::connect(DirectoryListBox1, &QListWidget::itemActivated, this,
                     [this](QListWidgetItem* item) { DirectoryListBox1DblClick(item); });
    // Only the user's choice moves the directory list.
    QObject::connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) { DriveComboBox1Change(index); });
}

void TPathSelect::SetDirectory(const std::string& folder)
{
    directory_ = TrimFolder(folder);
    DirectoryListBox1->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The folder's ancestors from the root down, each one step further in, then its sub-folders.
    std::vector<std::string> chain{"/"};
    for (const fs::path& part : fs::path(directory_).relative_path())
        chain.push_back(Join(chain.back(), part.string()));
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const std::string& path : chain) {
        const std::string name = path == "/" ? "/" : fs::path(path).filename().string();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + QString::fromStdString(name));
        item->setData(Qt::UserRole, QString::fromStdString(path));
        DirectoryListBox1->addItem(item);
        current = item;
        ++depth;
    }
    for (const std::string& name : SubFolders(directory_)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + QString::fromStdString(name));
        item->setData(Qt::UserRole, QString::fromStdString(Join(directory_, name)));
        DirectoryListBox1->addItem(item);
    }
    DirectoryListBox1->setCurrentItem(current);
    Edit1->setText(QString::fromStdString(directory_));
}

void TPathSelect::SelectDrive(const std::string& folder)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const std::string point = DriveComboBox1->itemText(i).toStdString();
        if (Under(folder, point) || point == "/") {
            if (best < 0 || point.size() > bestLength) {
                best = i;
                bestLength = point.size();
            }
        }
    }
    DriveComboBox1->setCurrentIndex(best);
}

bool TPathSelect::Execute(const std::string& initial)
{
    std::string start = initial;
    if (!IsFolder(start)) {
        std::error_code ec;
        start = fs::current_path(ec).string();
    }
    start = TrimFolder(start);
    result_ = start;
    SetDirectory(start);
    SelectDrive(start);
    const bool ok = ShowModal() == mrOk;
    Release(); // freed once the caller has read the result
    return ok;
}

void TPathSelect::DoShow()
{
    const QWidget* over = dynamic_cast<TForm*>(Owner());
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    TForm::DoShow();
    Edit1->setFocus();
}

void TPathSelect::Button1Click()
{
    folder_ = TrimFolder(Edit1->text().toStdString());
    if (!IsFolder(folder_)) {
        MessageBox(Handle(), folder_.c_str(), MissingCaption, MB_OK | MB_ICONWARNING | MB_TOPMOST);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    result_ = folder_;
    SetModalResult(mrOk);
}

void TPathSelect::Button2Click()
{
    SetModalResult(mrCancel);
}

void TPathSelect::DirectoryListBox1Click(QListWidgetItem* item)
{
    if (item)
        Edit1->setText(item->data(Qt::UserRole).toString());
}

void TPathSelect::DirectoryListBox1DblClick(QListWidgetItem* item)
{
    if (item)
        SetDirectory(item->data(Qt::UserRole).toString().toStdString());
}

void TPathSelect::DriveComboBox1Change(int index)
{
    if (index >= 0)
        SetDirectory(DriveComboBox1->itemText(index).toStdString());
}
