#pragma once
// The icon codes alone, for code that names icons without drawing them.
namespace orv {

// Codepoints of the icons the application shows (the font's own numbering).
enum class Icon : char16_t {
    Blank = 0, // draws nothing ("None" is an X11 macro)
    // Frame, sidebar and top bar
    Dashboard = 0xE871,
    PointOfSale = 0xF17E,
    Inventory = 0xE1A1,        // inventory_2, a box
    Sell = 0xF05B,             // price tag
    Groups = 0xF233,
    Receipt = 0xE8B0,
    ReceiptLong = 0xEF6E,
    AccountBalance = 0xE84F,
    Inbox = 0xE156,
    Assessment = 0xE85C,
    ManageAccounts = 0xF02E,
    Settings = 0xE8B8,
    FolderOpen = 0xE2C8,
    Palette = 0xE40A,
    Layers = 0xE53B,
    LocalShipping = 0xE558,
    ShoppingBag = 0xF1CC,
    SwapHoriz = 0xE8D4,
    AddCircleOutline = 0xE148,
    Download = 0xF090,
    RequestQuote = 0xF1B6,
    People = 0xE7FB,
    PersonAdd = 0xE7FE,
    Key = 0xE73C,
    ShoppingCart = 0xE8CC,
    List = 0xE896,
    BarChart = 0xE26B,
    Label = 0xE892,
    MenuBook = 0xEA19,
    Balance = 0xEAF6,
    TrendingUp = 0xE8E5,
    AccountBalanceWallet = 0xE850,
    AccountTree = 0xE97A,
    Insights = 0xF092,
    EmojiEvents = 0xEA23,
    Keyboard = 0xE312,
    ExpandLess = 0xE5CE,
    ExpandMore = 0xE5CF,
    Search = 0xE8B6,
    NotificationsNone = 0xE7F5,
    Person = 0xE7FD,
    Logout = 0xE9BA,
    Login = 0xEA77,
    // Window controls and status bar
    Remove = 0xE15B,           // dash (minimise)
    CropSquare = 0xE3C6,       // one square (maximise)
    FilterNone = 0xE3E0,       // two overlapping squares (restore)
    Close = 0xE5CD,
    CloudDone = 0xE2BF,
    CloudOff = 0xE2C1,
    Print = 0xE8AD,
    PrintDisabled = 0xE9CF,
    QrCodeScanner = 0xF206,
    Business = 0xE0AF,
    DesktopWindows = 0xE30C,
    // Forms, lists and messages
    Mail = 0xE158,
    Lock = 0xE897,
    Visibility = 0xE8F4,
    VisibilityOff = 0xE8F5,
    Error = 0xE000,
    ErrorOutline = 0xE001,
    Info = 0xE88E,
    AttachMoney = 0xE227,
    Money = 0xE57D,
    Payment = 0xE8A1,
    Refresh = 0xE5D5,
    Schedule = 0xE8B5,         // a clock face
    OpenInNew = 0xE89E,
    Block = 0xE14B,
    Add = 0xE145,
    Delete = 0xE872,
    Check = 0xE5CA,
    CheckCircle = 0xE86C,
    PictureAsPdf = 0xE415,
    ChevronLeft = 0xE5CB,
    ChevronRight = 0xE5CC,
    ArrowBack = 0xE5C4,
    Verified = 0xEF76,
    Edit = 0xE3C9,
    Description = 0xE873,
    LinkOff = 0xE16F,
    RemoveCircleOutline = 0xE15D,
    CalendarToday = 0xE935,
    Phone = 0xE0CD,
    LockReset = 0xEADE,
    // Settings
    Construction = 0xEA3C,
    Devices = 0xE1B1,
    Tune = 0xE429,
    CreditCard = 0xE870,
    Save = 0xE161,
};

} // namespace orv
