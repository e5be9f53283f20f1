/*
 * Fills a database that has no delivery bills with a made-up hardware wholesaler. It creates
 * product classes and products from a built-in catalogue, customer classes and customers, sales
 * and transport staff, bill clerks, and three years of bills ending on size.lastDate, with one
 * cqsalebill row per bill line. generate runs ShopMaker inside one transaction. run goes in the
 * order products, customers, people, bills, because each bill draws on the lists the earlier steps
 * keep in memory. All randomness comes from one Dice seeded with size.seed, so the same size
 * always gives the same data.
 */
#include "benchdatagenerator.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/passwordhash.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"
#include "core/schema.h"
#include "core/systemparameters.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Random choices that come out the same on every machine for one seed: the engine is fixed
// by the standard, the mappings below are our own (the standard distributions are not).
class Dice
{
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}

    // Takes the high 32 bits of the 32-bit draw times n, giving 0 … n-1 without a modulo. For
    // example, a draw of 2^31 with n = 10 gives 5.
    int below(int n) { return static_cast<int>((static_cast<quint64>(m_engine()) * static_cast<quint64>(n)) >> 32); }
    // Divides by 2^32, so the result lies in [0, 1) and never reaches 1.
    double unit() { return m_engine() / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    // Spread evenly over the orders of magnitude between low and high.
    double logUniform(double low, double high) { return low * std::pow(high / low, unit()); }
    // Small indexes far more often than large ones: a few customers and products make most sales.
    int skewedBelow(int n)
    {
        // Squaring u piles results up near zero: half of all draws land in the first quarter. With
        // n = 100, u = 0.5 gives 25.
        const double u = unit();
        return std::min(n - 1, static_cast<int>(n * u * u));
    }
    // "M{6|8}*{20|25}" gives "M6*20", "M8*25", …: each {…} is one pick among its options.
    QString expand(const char *pattern)
    {
        const QString text = QString::fromUtf8(pattern);
        QString out;
        int at = 0;
        // Text outside braces is copied unchanged. Braces do not nest, every { needs a matching },
        // and an option may be empty, so "{|A栋}" gives either nothing or A栋.
        for (;;) {
            const int open = text.indexOf(QLatin1Char('{'), at);
            if (open < 0)
                break;
            const int close = text.indexOf(QLatin1Char('}'), open);
            out += text.mid(at, open - at);
            const QStringList options = text.mid(open + 1, close - open - 1).split(QLatin1Char('|'));
            // Each option is equally likely, so an option listed several times in a group is drawn
            // that much more often.
            out += options.at(below(static_cast<int>(options.size())));
            at = close + 1;
        }
        return out + text.mid(at);
    }
    // Every element is equally likely; the list must not be empty.
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(below(static_cast<int>(list.size()))); }

private:
    std::mt19937 m_engine;
};

double money(double value)
{
    // Passes the value through the #0.00 pattern that the precision parameters start with, so
    // costs, prices and amounts carry two decimals.
    return NumberFormat(QStringLiteral("#0.00"), value).toDouble();
}

// The catalogue: ten major classes of five minor classes each. Names, sizes (FGuige) and units
// are patterns for Dice::expand; cost in yuan per unit, weight in kg per unit.
struct MinorClass
{
    const char *name;
    const char *items;
    const char *guige;
    const char *units;
    double costLow, costHigh;
    double weightLow, weightHigh;
    // Pieces per package, stored as FJIANQTY. Above 1, the product also gets 箱 as its second unit.
    int perPackage;
};

struct MajorClass
{
    const char *name;
    const char *qualities;  // put before the item's name
    MinorClass minors[5];
};

// Ten major classes of five minor classes each, which kMajorCount and kMinorCount count. Every
// qualities pattern ends with an empty option, so some product names have no quality word in
// front.
const MajorClass kCatalogue[] = {
    {"紧固件", "{304不锈钢|201不锈钢|镀锌|发黑|碳钢|高强度|}", {
        {"螺丝", "{内六角螺丝|十字盘头螺丝|自攻螺丝|沉头螺丝|外六角螺栓}",
         "M{3|4|5|6|8|10|12|16|20}*{8|10|12|16|20|25|30|35|40|50|60|80|100}", "{个|只}", 0.03, 3, 0.002, 0.2, 1000},
        {"螺母", "{六角螺母|法兰螺母|防松螺母|盖形螺母|蝶形螺母}",
         "M{3|4|5|6|8|10|12|14|16|18|20|24}{| 4.8级| 8.8级| 10.9级}", "{个|只}", 0.01, 1.5, 0.001, 0.08, 1000},
        {"垫片", "{平垫片|弹簧垫片|齿形垫片|加厚平垫|大垫片}",
         "M{3|4|5|6|8|10|12|14|16|20|24}{|*1|*1.5|*2|*3}", "{个|片}", 0.005, 0.8, 0.0005, 0.03, 1000},
        {"膨胀螺栓", "{膨胀螺栓|化学锚栓|膨胀管|拉爆螺丝|重型膨胀螺丝}",
         "M{6|8|10|12|14|16|20}*{50|60|80|100|120|150|200}", "{套|个}", 0.2, 8, 0.02, 0.5, 200},
        {"铆钉", "{抽芯铆钉|实心铆钉|拉铆螺母|半圆头铆钉}",
         "{2.4|3.2|4|4.8|5|6.4}*{6|8|10|12|14|16|20|25}", "{个|只}", 0.01, 0.6, 0.0005, 0.01, 1000}}},
    {"管材管件", "{国标|加厚|轻型|}", {
        {"钢管", "{焊管|无缝钢管|镀锌钢管|不锈钢管|方管}",
         "DN{15|20|25|32|40|50|65|80|100|125|150}*{2.0|2.5|2.75|3.0|3.25|3.5|4.0|4.5}", "{米|根|支}", 8, 300, 1.2, 20, 1},
        {"塑料管", "{PPR冷水管|PPR热水管|PE给水管|PVC排水管|PVC线管}",
         "Φ{16|20|25|32|40|50|63|75|90|110|160}*{1.8|2.0|2.3|2.8|3.4|4.2|5.3}", "{米|根|支}", 1.5, 80, 0.1, 5, 1},
        {"管件", "{90°弯头|45°弯头|等径三通|异径三通|直接|管帽|四通|异径管}",
         "DN{15|20|25|32|40|50|65|80|100|125|150} {PN16|SCH40|SCH80}{| 焊接| 丝扣}", "{个|只}", 0.5, 60, 0.02, 3, 100},
        {"法兰", "{平焊法兰|对焊法兰|盲板法兰|松套法兰|螺纹法兰}",
         "DN{25|32|40|50|65|80|100|125|150|200|250} PN{10|16|25|40}{| RF| FF}", "{片|个}", 15, 400, 1, 30, 10},
        {"水管配件", "{活接|内丝直接|外丝直接|堵头|内外丝弯头|内丝三通}",
         "{4分|6分|1寸|1.2寸|1.5寸|2寸}{|*4分|*6分}{| 铜| 镀锌| PPR}", "{个|只}", 0.8, 40, 0.02, 1, 100}}},
    {"电线电缆", "{国标|铜芯|阻燃|耐火|}", {
        {"电线", "{BV单芯线|BVR多股软线|RVV护套线|BVV双塑线}",
         "{1|1.5|2.5|4|6|10|16|25}mm²{|*100米|*50米}{| 红| 黄| 蓝| 绿| 双色}", "{卷}", 100, 2500, 1, 25, 1},
        {"电缆", "{YJV电力电缆|VV电力电缆|KVV控制电缆|YC橡套电缆|YJV22铠装电缆|RVVP屏蔽电缆}",
         "{2|3|4|5}*{1.5|2.5|4|6|10|16|25|35|50}mm²{| 0.6/1kV| 450/750V}", "{米}", 3, 400, 0.1, 3, 1},
        {"网线", "{超五类网线|六类网线|电话线|同轴电缆|监控线|光纤|音频线}",
         "{100|200|305}米{|屏蔽|室外}{| 灰| 蓝| 白}", "{箱|卷}", 80, 900, 5, 12, 1},
        {"线槽", "{PVC线槽|金属线槽|镀锌桥架|地板线槽}",
         "{24*14|39*18|40*20|60*40|80*50|100*50|100*100|200*100|300*150}{| 2米| 3米}{| 白| 灰}", "{米|根}", 1, 180, 0.1, 8, 1},
        {"接线端子", "{冷压端子|铜接线端子|线鼻子|对接管|接线柱|铜铝端子}",
         "{1.5|2.5|4|6|10|16|25|35|50|70|95}mm²{|-M6|-M8|-M10}", "{个|只|包}", 0.05, 12, 0.001, 0.1, 500}}},
    {"开关电器", "{明装|暗装|防水|}", {
        {"开关", "{一开单控开关|二开单控开关|三开双控开关|空气开关|漏电保护开关}",
         "{1P|2P|3P|4P} {6A|10A|16A|20A|25A|32A|40A|63A}{| 白色| 灰色}", "{个|只}", 5, 180, 0.05, 0.6, 20},
        {"插座", "{五孔插座|三孔插座|16A空调插座|USB插座|地插|七孔插座|电视插座|网络插座}",
         "86型{|白色|香槟金|灰色|黑色}{|带开关|带指示灯}{| 10A| 16A}", "{个|只}", 4, 90, 0.05, 0.3, 20},
        {"排插", "{排插|拖线板|工业插座|工业插头}",
         "{3|4|5|6|8}位*{1.8|3|5|10}米{| 带USB| 带开关| 防雷}", "{个|只}", 12, 150, 0.2, 1.5, 10},
        {"配电箱", "{配电箱|强电箱|弱电箱|防水接线盒}",
         "{4|6|8|12|16|20|24}回路{|加厚|塑料|铁壳}{| 300*400| 400*500| 500*600}", "{个|台}", 15, 600, 0.5, 15, 5},
        {"接触器", "{交流接触器|中间继电器|时间继电器|热继电器}",
         "{9|12|18|25|32|40|50|65}A {220V|380V|24V}{| 1常开| 1常闭| 2常开}", "{个|只}", 12, 380, 0.1, 1.2, 10}}},
    {"阀门水暖", "{铜|不锈钢|铸铁|PPR|}", {
        {"阀门", "{闸阀|球阀|截止阀|止回阀|蝶阀}",
         "DN{15|20|25|32|40|50|65|80|100|150} PN{16|25}{| 丝口| 法兰| 对夹}", "{个|台}", 15, 1200, 0.3, 40, 10},
        {"水龙头", "{水龙头|洗衣机龙头|冷热龙头|拖把池龙头|感应龙头|厨房龙头|面盆龙头}",
         "{4分|6分}{|加长|快开|单冷}{| 单把| 双把| 壁挂| 台式}", "{个|只}", 12, 260, 0.2, 1.2, 20},
        {"角阀", "{角阀|三角阀|冷热角阀|止水阀|洗衣机角阀|马桶角阀}",
         "{4分|6分}{|加厚|红标|蓝标}{| 快开| 慢开| 长款}{| 陶瓷阀芯}", "{个|只}", 8, 60, 0.1, 0.4, 50},
        {"软管", "{编织软管|波纹管|进水软管|淋浴软管|燃气软管|下水软管}",
         "{30|40|50|60|80|100|120|150}cm {4分|6分}{| 加密| 防爆}", "{条|根}", 3, 45, 0.05, 0.5, 50},
        {"地漏", "{地漏|防臭地漏|存水弯|下水管|地漏芯|隐形地漏}",
         "{50|75|110|160}mm{|加厚|长方形}{| 侧排| 下排| 洗衣机专用}", "{个|只}", 6, 120, 0.1, 1.5, 20}}},
    {"轴承传动", "{精密|重型|耐油|}", {
        {"轴承", "{深沟球轴承|调心球轴承|圆锥滚子轴承|推力球轴承|圆柱滚子轴承}",
         "{6|62|63|32|51|N2}{00|01|02|03|04|05|06|07|08|09|10|12}{|-2RS|-ZZ}", "{套|个|只}", 4, 400, 0.02, 5, 20},
        {"皮带", "{三角带|同步带|平皮带|多楔带|齿形带|联组带}",
         "{A|B|C|SPA|SPB}-{800|900|1000|1120|1200|1250|1400|1500|1600|1800|2000|2240|2500}", "{条|根}", 6, 160, 0.1, 2, 10},
        {"链条", "{滚子链|双排链|链轮|链条接头}",
         "{06B|08B|10A|12A|16A|20A|24A|28A}{|-2|-3}{| 5米| 10米| 100节}", "{条|米|个}", 8, 300, 0.2, 6, 10},
        {"联轴器", "{梅花联轴器|弹性联轴器|十字联轴器|膜片联轴器}",
         "D{20|25|30|40|55|65|80}*L{25|30|40|50|60|80}{| 铝合金| 钢制}", "{个|套}", 10, 500, 0.05, 6, 10},
        {"油封", "{骨架油封|O型圈|密封圈|防尘圈}",
         "{20|25|30|35|40|45|50|55|60|70|80}*{35|40|47|52|62|72|80|90|100}*{7|8|10|12}", "{个|只}", 0.5, 25, 0.005, 0.2, 100}}},
    {"五金工具", "{专业|加长|工业级|家用|}", {
        {"手动工具", "{活动扳手|梅花扳手|开口扳手|螺丝刀|老虎钳|尖嘴钳|斜口钳|羊角锤|管钳}",
         "{6|8|10|12|14|18|24}寸{| 镀铬| 防滑柄| 绝缘}", "{把|个}", 5, 120, 0.1, 1.5, 20},
        {"电动工具", "{手电钻|角磨机|冲击钻|电锤|电圆锯|热风枪}",
         "{500|600|710|850|1050|1200|2000}W{| 充电式| 插电式}{| 单电| 双电}", "{台|把}", 80, 1500, 1, 8, 1},
        {"钻头", "{麻花钻头|冲击钻头|开孔器|丝锥|木工钻头}",
         "Φ{1|1.5|2|2.5|3|3.5|4|5|6|8|10|12|14|16|18|20|25}{|*100|*150|*200}", "{支|个|根}", 0.8, 60, 0.005, 0.3, 10},
        {"切割片", "{切割片|磨光片|百叶片|金刚石锯片|砂轮片}",
         "{100|105|125|150|180|230}*{1.2|1.6|2|3|6}*{16|22}", "{片|张}", 0.8, 80, 0.02, 0.8, 50},
        {"量具", "{游标卡尺|钢直尺|水平尺|角尺|千分尺|深度尺|高度尺}",
         "{0-150|0-200|0-300|0-500|0-1000}mm{| 数显| 带表| 不锈钢}{| 0.01| 0.02}", "{把|个}", 5, 400, 0.05, 1.5, 10}}},
    {"胶粘密封", "{透明|黑色|白色|加厚|}", {
        {"胶带", "{封箱胶带|电工胶布|双面胶|美纹纸|警示胶带}",
         "{12|18|24|36|48|60}mm*{10|20|50|100|150}m{| 加粘| 易撕}", "{卷|筒}", 0.8, 25, 0.02, 0.5, 100},
        {"胶水", "{玻璃胶|结构胶|AB胶|502胶水|发泡胶|万能胶|白乳胶}",
         "{20g|50g|300ml|500ml|750ml|1kg|3kg}{|快干|中性|酸性}{| 单支| 整箱}", "{支|瓶|罐}", 1.5, 60, 0.02, 1, 24},
        {"生料带", "{生料带|螺纹密封胶|厌氧胶|密封胶|管道密封剂}",
         "{12|18|20|25}mm*{10|15|20}m{| 加厚| 0.1mm| 0.075mm}", "{卷|支}", 0.3, 25, 0.01, 0.3, 200},
        {"防水材料", "{防水涂料|堵漏王|防水卷材|界面剂|瓷砖胶}",
         "{1|2|5|10|18|20|25}kg{|桶装|袋装}{| 灰| 黑}", "{桶|包|卷}", 15, 450, 1, 25, 1},
        {"密封条", "{门窗密封条|防撞条|门缝条|橡胶条}",
         "{5|8|10|12|15|20|25}mm{|*5米|*10米}{| D型| E型| P型}", "{米|卷|条}", 0.5, 45, 0.01, 1, 50}}},
    {"照明灯具", "{暖光|白光|防水|}", {
        {"灯泡", "{LED球泡灯|节能灯|蜡烛灯|螺旋灯}",
         "{3|5|7|9|12|15|18|24|36}W {E27|E14|B22}{| 球形| 柱形}", "{个|只}", 2, 45, 0.02, 0.3, 50},
        {"灯管", "{LED灯管|T5一体化支架|T8灯管|三防灯}",
         "{0.3|0.6|0.9|1.2|1.5}米 {9|14|18|22|28|36}W{| 单端| 双端}", "{支|根|套}", 6, 90, 0.1, 1.5, 25},
        {"吸顶灯", "{吸顶灯|筒灯|射灯|平板灯|格栅灯}",
         "{5|7|12|18|24|36|48}W {3000K|4000K|6500K}{| 圆形| 方形}", "{个|套|盏}", 8, 350, 0.1, 3, 10},
        {"户外灯", "{投光灯|路灯头|工矿灯|太阳能灯|草坪灯}",
         "{30|50|100|150|200|300|400}W{| IP65| IP66}{| 铝壳| 压铸}", "{个|套|盏}", 30, 900, 0.5, 8, 4},
        {"应急灯", "{应急灯|安全出口灯|疏散指示灯|消防应急照明灯|楼层指示灯}",
         "{单面|双面}{3W|5W|8W}{|壁挂|吊装|嵌入}{| 90分钟| 120分钟}", "{个|只}", 18, 120, 0.3, 1.5, 10}}},
    {"劳保用品", "{加厚|耐磨|防滑|}", {
        {"手套", "{棉纱手套|丁腈手套|帆布手套|防割手套|浸胶手套}",
         "{S|M|L|XL|均码}{|白色|灰色|蓝色|黑色}{| 12双装| 60双装}", "{双|副}", 0.4, 30, 0.03, 0.3, 120},
        {"安全帽", "{安全帽|防护眼镜|防尘口罩|耳罩|防护面屏|焊工面罩}",
         "{红色|黄色|蓝色|白色|橙色}{|ABS|V型}{| 透气| 国标| 带灯}", "{个|顶|只}", 2, 80, 0.05, 0.5, 20},
        {"劳保鞋", "{劳保鞋|雨靴|绝缘鞋|防砸鞋}",
         "{38|39|40|41|42|43|44|45|46}码{|钢头|高帮}{| 黑| 棕}", "{双}", 25, 260, 0.8, 2.2, 10},
        {"工作服", "{工作服|反光背心|雨衣|防寒服|围裙}",
         "{M|L|XL|XXL|XXXL}{|藏青|灰色|橙色}{| 夏季| 冬季| 春秋}", "{套|件}", 8, 200, 0.2, 1.8, 20},
        {"安全带", "{安全带|安全绳|警示带|防坠器|攀登自锁器}",
         "{1.8|3|5|10|20|50}米{|双钩|单钩}{| 全身式| 半身式| 国标}", "{条|根|卷|个}", 6, 600, 0.1, 8, 10}}},
};
constexpr int kMajorCount = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
constexpr int kMinorCount = 5;

struct City
{
    const char *name;
    const char *province;
    const char *areaCode;
};

// Ordered so that skewedBelow picks the first entries most often; the nine Guangdong cities lead
// the list.
const City kCities[] = {
    {"深圳市", "广东省", "0755"}, {"东莞市", "广东省", "0769"}, {"广州市", "广东省", "020"},
    {"佛山市", "广东省", "0757"}, {"惠州市", "广东省", "0752"}, {"中山市", "广东省", "0760"},
    {"珠海市", "广东省", "0756"}, {"江门市", "广东省", "0750"}, {"汕头市", "广东省", "0754"},
    {"上海市", "上海市", "021"}, {"杭州市", "浙江省", "0571"}, {"宁波市", "浙江省", "0574"},
    {"温州市", "浙江省", "0577"}, {"苏州市", "江苏省", "0512"}, {"无锡市", "江苏省", "0510"},
    {"南京市", "江苏省", "025"}, {"厦门市", "福建省", "0592"}, {"泉州市", "福建省", "0595"},
    {"福州市", "福建省", "0591"}, {"长沙市", "湖南省", "0731"}, {"武汉市", "湖北省", "027"},
    {"成都市", "四川省", "028"}, {"重庆市", "重庆市", "023"}, {"天津市", "天津市", "022"},
    {"北京市", "北京市", "010"}, {"青岛市", "山东省", "0532"}, {"郑州市", "河南省", "0371"},
    {"合肥市", "安徽省", "0551"}, {"南昌市", "江西省", "0791"}, {"南宁市", "广西壮族自治区", "0771"},
};
constexpr int kCityCount = sizeof(kCities) / sizeof(kCities[0]);

const char *const kTradeNames = "{宏达|鑫源|恒通|永盛|金鹏|华强|顺发|广源|兴业|建华|东方|利民|联丰|瑞丰|天成|新丰|富达|隆盛|合力|德信|"
                                "长城|正泰|远大|创新|恒昌|明辉|盛世|宇航|海天|汇丰|万家|嘉和|志诚|同力|旺达|佳美|荣华|金诚|中建|宏图}";
const char *const kTrades = "{五金|建材|机电|水暖|电器|装饰|工程|机械|电子|实业}";
// 有限公司 is listed three times out of seven, so three company names in seven end with it.
const char *const kCompanyForms = "{有限公司|有限公司|有限公司|商行|经营部|门市部|贸易有限公司}";
const char *const kRoads = "{建设路|人民路|解放路|中山路|工业大道|环城路|和平路|新华路|五一路|滨江路|朝阳路|长安路|光明路|富民路|振兴路|创业路|"
                           "沿河路|花园路|金沙路|东风路}";
const char *const kSurnames = "{张|王|李|赵|陈|刘|杨|黄|周|吴|徐|孙|马|胡|朱|郭|何|林|罗|高|梁|郑|谢|宋|唐|许|邓|冯|韩|曹}";
const char *const kGivenNames = "{伟|芳|娜|敏|静|丽|强|磊|军|洋|勇|艳|杰|娟|涛|明|超|秀英|华|平|刚|桂英|建华|志强|海燕|小红|文|斌|辉|鹏}";
const char *const kMemos = "{急件|请当天送达|货到付款|送至仓库|含税|开增值税发票|月底结算|按合同价|客户自提|送货前电话联系}";

struct Product
{
    int id;
    QString code, name, initials, guige, unit;
    // One price per sale column, 销售价1 … 销售价5, each column 5% of cost below the one before.
    double salePrice[5];
    double cost;
    double weight;
    bool measured;  // sold by length, so quantities carry a decimal
};

struct Customer
{
    QString name, initials, code, city, address, phone, linker, linkerPhone, payStyle, salesperson;
    // makeCustomers only ever sets 0, 1 or 2 here, in the ratio 12:5:3.
    int priceColumn;      // 0 … 4: 销售价1 … 销售价5
    // Both entries are drawn independently, so they may name the same class.
    int favourites[2];    // the major classes the customer mostly buys from
};

struct Driver
{
    QString name, plate;
};

// Produces "insert into table(a,b,c) values(?,?,?)", with the table and every column name first
// passed through Schema's checks.
QString insertStatement(const QString &table, const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
        names.append(Schema::checkedColumn(table, c));
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(Schema::checkedTable(table), names.join(QLatin1Char(',')),
             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

// One insert prepared once and run for every row; a column keeps its value until set again.
class RowWriter
{
public:
    RowWriter(Database &db, const QString &table, const QStringList &columns)
        : m_db(db), m_query(db.prepare(insertStatement(table, columns)))
    {
    }
    // Binds by position in the column list given to the constructor. A bound value stays for every
    // later write, which lets makeBills bind bill fields once per bill and line fields once per
    // line.
    void set(int column, const QVariant &value) { m_query.bindValue(column, value); }
    void write() { m_db.execPrepared(m_query); }
    // Binds only the first values.size() columns; the rest keep their earlier values.
    void write(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        write();
    }

private:
    Database &m_db;
    QSqlQuery m_query;
};

// The work of one generate(): what has been made so far, so bills can refer to it.
class ShopMaker
{
public:
    // size and progress are held by reference, so both must outlive the maker. generate builds it
    // as a temporary inside the transaction, which satisfies this.
    ShopMaker(Database &db, const BenchDataSize &size, const std::function<void(int)> &progress)
        : m_db(db), m_size(size), m_progress(progress), m_dice(size.seed)
    {
    }

    // The order matters: bills are built from the products, customers, salespeople, drivers and
    // clerks that the earlier steps keep.
    qint64 run()
    {
        report(0);
        makeProducts();
        makeCustomers();
        makePeople();
        const qint64 lines = makeBills();
        report(100);
        return lines;
    }

private:
    void report(int percent)
    {
        // Reports only when the percent changes. m_lastPercent starts at -1, so the first 0 is
        // always reported.
        if (m_progress && percent != m_lastPercent)
            m_progress(percent);
        m_lastPercent = percent;
    }

    int nextKey(const char *table, const char *column)
    {
        return NextNumber(m_db, QString::fromLatin1(table), QString::fromLatin1(column)).toInt();
    }

    QString personName() { return m_dice.expand(kSurnames) + m_dice.expand(kGivenNames); }
    // Employees and users are told apart by name, so no two share one.
    QString staffName()
    {
        QString name;
        // Draws again until the name is new among all salespeople, drivers and clerks, since all
        // of them come through here.
        do
            name = personName();
        while (m_staff.contains(name));
        m_staff.insert(name);
        return name;
    }
    QString mobile()
    {
        // A 1, one of five digits, one of nine digits, then eight zero-padded digits: eleven
        // digits in all.
        return m_dice.expand("1{3|5|8|7|9}{0|1|2|3|5|6|7|8|9}") + QStringLiteral("%1").arg(m_dice.below(100000000), 8, 10, QLatin1Char('0'));
    }

    void makeProducts()
    {
        RowWriter classes(m_db, QStringLiteral("cqproductclass"),
                          {QStringLiteral("FClassID"), QStringLiteral("FParentID"), QStringLiteral("FName"),
                           QStringLiteral("FHide"), QStringLiteral("FIndex")});
        // Sixty consecutive ids from the first free one, with each major id followed directly by
        // its five minor ids.
        int classId = nextKey("cqproductclass", "FClassID");
        int majorIndex = nextKey("cqproductclass", "FIndex");
        int minorClassIds[kMajorCount][kMinorCount];
        for (int m = 0; m < kMajorCount; ++m) {
            const int majorId = classId++;
            classes.write({majorId, 0, QString::fromUtf8(kCatalogue[m].name), 0, majorIndex++});
            for (int n = 0; n < kMinorCount; ++n) {
                minorClassIds[m][n] = classId++;
                // Minor classes are ordered 1 … 5 within their major; majors take FIndex values
                // from nextKey onward.
                classes.write({minorClassIds[m][n], majorId, QString::fromUtf8(kCatalogue[m].minors[n].name), 0, n + 1});
            }
        }

        RowWriter products(m_db, QStringLiteral("cqproduct"),
                           {QStringLiteral("FModelID"), QStringLiteral("FClassID"), QStringLiteral("FBianma"),
                            QStringLiteral("FXinghao"), QStringLiteral("FXINGHAOPYM"), QStringLiteral("FGuige"),
                            QStringLiteral("FUnit"), QStringLiteral("FUnit2"), QStringLiteral("FFactoryPrice"),
                            QStringLiteral("FSalePrice1"), QStringLiteral("FSalePrice2"), QStringLiteral("FSalePrice3"),
                            QStringLiteral("FSalePrice4"), QStringLiteral("FSalePrice5"), QStringLiteral("FCBPrice"),
                            QStringLiteral("FWeight"), QStringLiteral("FJIANQTY"), QStringLiteral("ftiaoma"),
                            QStringLiteral("FHide"), QStringLiteral("FIndex")});
        const int firstId = nextKey("cqproduct", "FModelID");
        QSet<QString> nameAndGuige;
        int serial[kMajorCount][kMinorCount] = {};
        m_productsByMajor.resize(kMajorCount);
        m_products.reserve(m_size.products);
        for (int i = 0; i < m_size.products; ++i) {
            // Product i cycles through all fifty minor classes. For example, i = 57 gives major
            // (57 / 5) % 10 = 1 and minor 57 % 5 = 2, so products are spread evenly over the
            // classes.
            const int m = (i / kMinorCount) % kMajorCount;
            const int n = i % kMinorCount;
            const MajorClass &major = kCatalogue[m];
            const MinorClass &minor = major.minors[n];
            const int number = ++serial[m][n];

            // Name and size together must be new; when the patterns run short, a
            // variant word and at last the product's number keep them apart.
            Product p;
            for (int attempt = 0;; ++attempt) {
                p.name = m_dice.expand(major.qualities) + m_dice.expand(minor.items);
                p.guige = m_dice.expand(minor.guige);
                if (attempt >= 16)
                    p.guige += m_dice.expand("{ A型| B型| C型| 新款| 加强型| 经济型}");
                if (attempt >= 32)
                    p.guige += QStringLiteral(" %1").arg(i + 1);
                // U+001F separates name and size, so a pair whose name ends where another's size
                // begins cannot produce the same key.
                if (!nameAndGuige.contains(p.name + QChar(0x1f) + p.guige))
                    break;
            }
            nameAndGuige.insert(p.name + QChar(0x1f) + p.guige);
            p.id = firstId + i;
            // Two-digit major, two-digit minor, then the serial within that minor class. For
            // example, the third product of major 1, minor 2 gets 0203-0003.
            p.code = QStringLiteral("%1%2-%3")
                         .arg(m + 1, 2, 10, QLatin1Char('0'))
                         .arg(n + 1, 2, 10, QLatin1Char('0'))
                         .arg(number, 4, 10, QLatin1Char('0'));
            p.initials = PinyinInitials(p.name);
            p.unit = m_dice.expand(minor.units);
            // Only 米 counts as measured, which gives quantities with one decimal on the bills.
            p.measured = p.unit == QStringLiteral("米");
            // Log-uniform between the class's bounds, so cheap and dear items are equally common
            // per order of magnitude. The cost is never below 0.01.
            p.cost = std::max(0.01, money(m_dice.logUniform(minor.costLow, minor.costHigh)));
            // With cost 10 and margin 1.3, the five sale prices are 13.00, 12.50, 12.00, 11.50 and
            // 11.00. The factory price written below is cost times 1.1.
            const double margin = 1.25 + 0.2 * m_dice.unit();
            for (int k = 0; k < 5; ++k)
                p.salePrice[k] = money(p.cost * (margin - 0.05 * k));
            p.weight = NumberFormat(QStringLiteral("#0.0000"), m_dice.logUniform(minor.weightLow, minor.weightHigh)).toDouble();
            // EAN-13 with the Chinese prefix 69 and its check digit.
            QString barcode = QStringLiteral("69%1").arg(p.id, 10, 10, QLatin1Char('0'));
            // The twelve digits are 69 and the id padded to ten, weighted 1, 3, 1, 3 … from the
            // left. For example, id 1 gives 690000000001, whose sum is 6 + 27 + 3 = 36, so the
            // check digit is 4.
            int sum = 0;
            for (int d = 0; d < 12; ++d)
                sum += barcode.at(d).digitValue() * (d % 2 ? 3 : 1);
            barcode += QString::number((10 - sum % 10) % 10);

            products.write({p.id, minorClassIds[m][n], p.code, p.name, p.initials, p.guige, p.unit,
                            minor.perPackage > 1 ? QStringLiteral("箱") : QString(), money(p.cost * 1.1),
                            p.salePrice[0], p.salePrice[1], p.salePrice[2], p.salePrice[3], p.salePrice[4], p.cost,
                            p.weight, minor.perPackage, barcode, 0, number});
            // These are indexes into m_products, not FModelID values.
            m_productsByMajor[m].append(i);
            m_products.append(p);
            if (i % 1000 == 0)
                report(5 * i / m_size.products);
        }
        // Which products sell best is not a matter of their order in the catalogue.
        for (QList<int> &list : m_productsByMajor)
            for (qsizetype k = list.size() - 1; k > 0; --k)
                std::swap(list[k], list[m_dice.below(static_cast<int>(k + 1))]);
    }

    void makeCustomers()
    {
        // Five top-level classes in picuslink. The customers below go into the same table under
        // these classes, with no FItemID in their insert.
        static const char *const classNames[] = {"五金店", "建材市场", "工程公司", "工厂客户", "零售客户"};
        RowWriter classes(m_db, QStringLiteral("picuslink"),
                          {QStringLiteral("FItemID"), QStringLiteral("FParentID"), QStringLiteral("FName"),
                           QStringLiteral("FCSPYM"), QStringLiteral("FHide"), QStringLiteral("FIndex")});
        int classId = nextKey("picuslink", "FItemID");
        int classIndex = nextKey("picuslink", "FIndex");
        QList<int> classIds;
        for (const char *name : classNames) {
            const QString text = QString::fromUtf8(name);
            classIds.append(classId);
            classes.write({classId++, 0, text, PinyinInitials(text), 0, classIndex++});
        }

        // Salespeople are made here because every customer is given one; makePeople writes them as
        // employees afterwards.
        for (int k = 0; k < 8; ++k)
            m_salespeople.append(staffName());
        RowWriter customers(m_db, QStringLiteral("picuslink"),
                            {QStringLiteral("FParentID"), QStringLiteral("FName"), QStringLiteral("FCSPYM"),
                             QStringLiteral("fbianma"), QStringLiteral("faddress"), QStringLiteral("fcity"),
                             QStringLiteral("fprovince"), QStringLiteral("fphone"), QStringLiteral("flinker"),
                             QStringLiteral("flinkerphone"), QStringLiteral("fadddate"), QStringLiteral("FPRICESTYLE"),
                             QStringLiteral("FHide"), QStringLiteral("FIndex")});
        QSet<QString> names;
        // One FIndex counter per customer class, so each class numbers its customers from 1.
        QList<int> indexInClass(classIds.size(), 0);
        // Each customer's date is 0 to 699 days before this day, and the first bill comes one day
        // after it, so every customer exists before any bill.
        const QDate firstBillDay = m_size.lastDate.addYears(-3);
        for (int i = 0; i < m_size.customers; ++i) {
            // Most customers are near the shop, in Guangdong.
            const City &city = kCities[m_dice.skewedBelow(kCityCount)];
            Customer c;
            for (int attempt = 0;; ++attempt) {
                c.name = QString::fromUtf8(city.name) + m_dice.expand(kTradeNames) + m_dice.expand(kTrades) + m_dice.expand(kCompanyForms);
                // After 16 clashes, the customer's own number in brackets is added to the name.
                if (attempt >= 16)
                    c.name += QStringLiteral("（%1）").arg(i + 1);
                if (!names.contains(c.name))
                    break;
            }
            names.insert(c.name);
            c.initials = PinyinInitials(c.name);
            // KH and a five-digit number; for example, the third customer is KH00003.
            c.code = QStringLiteral("KH%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            c.city = QString::fromUtf8(city.name);
            c.address = c.city + m_dice.expand(kRoads) + QString::number(1 + m_dice.below(300))
                        + m_dice.expand("号{||A栋|B栋|3栋|1楼|商铺}");
            // Area code, a dash, a digit from 2 to 8, then seven zero-padded digits.
            c.phone = QString::fromLatin1(city.areaCode) + QLatin1Char('-') + QString::number(2 + m_dice.below(7))
                      + QStringLiteral("%1").arg(m_dice.below(10000000), 7, 10, QLatin1Char('0'));
            // One linker in five is a surname with a title rather than a full name.
            c.linker = m_dice.chance(0.2) ? m_dice.expand(kSurnames) + m_dice.expand("{经理|老板|总|主管}") : personName();
            c.linkerPhone = mobile();
            // 月结 comes up three times in eight, 现金 twice, and each other way once.
            c.payStyle = m_dice.expand("{月结|月结|月结|现金|现金|转账|微信|支付宝}");
            c.salesperson = m_dice.pick(m_salespeople);
            const int column = m_dice.below(20);
            // Of 20 equal outcomes, 12 give column 0, 5 give column 1 and 3 give column 2: 60%,
            // 25% and 15%.
            c.priceColumn = column < 12 ? 0 : column < 17 ? 1 : 2;
            c.favourites[0] = m_dice.below(kMajorCount);
            c.favourites[1] = m_dice.below(kMajorCount);
            const int cls = m_dice.below(static_cast<int>(classIds.size()));
            customers.write({classIds[cls], c.name, c.initials, c.code, c.address, c.city,
                             QString::fromUtf8(city.province), c.phone, c.linker, c.linkerPhone,
                             DateText(firstBillDay.addDays(-m_dice.below(700))),
                             QStringLiteral("销售价%1").arg(c.priceColumn + 1), 0, ++indexInClass[cls]});
            m_customers.append(c);
            if (i % 500 == 0)
                report(5 + 4 * i / m_size.customers);
        }
    }

    void makePeople()
    {
        // Two groups, sales and transport, at the top level of piperlink; the employees are
        // written under them through FParentID.
        RowWriter groups(m_db, QStringLiteral("piperlink"),
                         {QStringLiteral("FItemID"), QStringLiteral("FParentID"), QStringLiteral("FName"),
                          QStringLiteral("FHide"), QStringLiteral("FIndex")});
        RowWriter employees(m_db, QStringLiteral("piperlink"),
                            {QStringLiteral("FParentID"), QStringLiteral("FName"), QStringLiteral("fsex"),
                             QStringLiteral("fmobile"), QStringLiteral("fdepartment"), QStringLiteral("fduty"),
                             QStringLiteral("FHide"), QStringLiteral("FIndex")});
        int groupId = nextKey("piperlink", "FItemID");
        int groupIndex = nextKey("piperlink", "FIndex");
        const QString sales = QStringLiteral("销售部");
        const QString transport = QStringLiteral("运输部");
        const int salesId = groupId++;
        groups.write({salesId, 0, sales, 0, groupIndex++});
        const int transportId = groupId++;
        groups.write({transportId, 0, transport, 0, groupIndex++});
        int index = 0;
        // The eight salespeople drawn in makeCustomers become the sales group, numbered from 1.
        for (const QString &name : std::as_const(m_salespeople))
            employees.write({salesId, name, m_dice.expand("{男|女}"), mobile(), sales, QStringLiteral("业务员"), 0, ++index});
        index = 0;
        for (int k = 0; k < 6; ++k) {
            // The plate is 粤B, then one letter or digit, then four zero-padded digits.
            const Driver d{staffName(), QStringLiteral("粤B") + m_dice.expand("{0|1|2|3|5|6|7|8|9|D|F|K}")
                                             + QStringLiteral("%1").arg(m_dice.below(10000), 4, 10, QLatin1Char('0'))};
            employees.write({transportId, d.name, QStringLiteral("男"), mobile(), transport, QStringLiteral("司机"), 0, ++index});
            m_drivers.append(d);
        }

        // Clerks who make the bills. Hashing is slow on purpose, so all share one hash of
        // the empty password.
        RowWriter users(m_db, QStringLiteral("cq_user"),
                        {QStringLiteral("FUsreCode"), QStringLiteral("FUserName"), QStringLiteral("FPassword"),
                         QStringLiteral("FValid"), QStringLiteral("FIfAdmin"), QStringLiteral("FDescription")});
        const QString password = HashPassword(QString());
        // User codes are the next FUserID and the three numbers after it, zero-padded to three
        // digits; for example, 5 gives 005.
        const int firstCode = nextKey("cq_user", "FUserID");
        for (int k = 0; k < 4; ++k) {
            const QString name = staffName();
            users.write({QStringLiteral("%1").arg(firstCode + k, 3, 10, QLatin1Char('0')), name, password, 1, 0,
                         QStringLiteral("开单员")});
            // These clerks become the makers and printers of the bills.
            m_makers.append(name);
        }
    }

    qint64 makeBills()
    {
        // Numbers in the form of numbering mode 6 (prefix, date, four-digit serial); the
        // parameters say so, so the next bill the program numbers continues them.
        const QString prefix = SelectValue(m_db, QStringLiteral("cqStockBillType"), QStringLiteral("FPrefix"),
                                           Where(QStringLiteral("FTypeID=?"), {103})).trimmed();
        // A local object used only to write the two rows; its in-memory values are discarded.
        SystemParameters parameters;
        parameters.update(m_db, QStringLiteral("单据编号方式"), QStringLiteral("6"));
        parameters.update(m_db, QStringLiteral("单据编号流水号位数"), QStringLiteral("4"));

        // The enumerators must stay in the order of the column list below, because RowWriter binds
        // by position.
        enum Column {
            InterID, EntryID, Type, BillNo, Date, Status, Cs, CsInitials, CsCode, CsAddress, CsPhone, CsLinker,
            CsLinkerPhone, Address, Maker, MadeAt, Salesperson, DriverName, Plate, PayStyle, PrintedBy, PrintedAt, Memo,
            ModelID, Code, Name, NameInitials, Guige, Unit, Qty, Price, Amount, AmountBefore, Discount, Weight, Cost
        };
        RowWriter lines(m_db, QStringLiteral("cqsalebill"),
                        {QStringLiteral("FInterID"), QStringLiteral("FEntryID"), QStringLiteral("ftype"),
                         QStringLiteral("fbillno"), QStringLiteral("FDate"), QStringLiteral("FBillStatus"),
                         QStringLiteral("fcs"), QStringLiteral("FCSPYM"), QStringLiteral("fcsbianma"),
                         QStringLiteral("fcsaddress"), QStringLiteral("fcsphone"), QStringLiteral("fcslinker"),
                         QStringLiteral("fcslinkerphone"), QStringLiteral("faddress"), QStringLiteral("fzhidan"),
                         QStringLiteral("fzhidantime"), QStringLiteral("fyewuyuan"), QStringLiteral("fsiji"),
                         QStringLiteral("fchepai"), QStringLiteral("fpaystyle"), QStringLiteral("fdayin"),
                         QStringLiteral("fdayintime"), QStringLiteral("fmemo"), QStringLiteral("FModelID"),
                         QStringLiteral("FBIANMA"), QStringLiteral("fxinghao"), QStringLiteral("FXINGHAOPYM"),
                         QStringLiteral("fguige"), QStringLiteral("funit"), QStringLiteral("fqty"),
                         QStringLiteral("fprice"), QStringLiteral("famount"), QStringLiteral("FAmountBefore"),
                         QStringLiteral("FZhekou"), QStringLiteral("fweight"), QStringLiteral("FGRCB")});
        // Bound once: every line is type 1 with discount 10, and RowWriter keeps these bindings
        // for all writes.
        lines.set(Type, 1);
        lines.set(Discount, 10);

        // Bills per day: quiet Sundays, a slower Saturday, and business growing over the years.
        const QDate first = m_size.lastDate.addYears(-3).addDays(1);
        // lastDate is included, so days covers exactly three years, 1095 or 1096 days.
        const int days = static_cast<int>(first.daysTo(m_size.lastDate)) + 1;
        QList<double> cumulative(days);
        double total = 0;
        for (int d = 0; d < days; ++d) {
            const int weekday = first.addDays(d).dayOfWeek();
            // Growth runs from 0.8 on the first day to just under 1.2 on the last. For example, a
            // Sunday near the start weighs 0.2, and a weekday near the end about 1.2.
            total += (weekday == 7 ? 0.25 : weekday == 6 ? 0.7 : 1.0) * (0.8 + 0.4 * d / days);
            cumulative[d] = total;
        }

        // Status by age: the newest bills are not printed yet, the next ones printed, the rest
        // mostly signed back; one bill in every fifty was voided.
        const int bills = m_size.bills;
        // With 10000 bills, the 50 newest are unprinted and the next 100 printed; small runs still
        // keep at least three of each.
        const int unprinted = std::max(3, bills / 200);
        const int printed = std::max(3, bills / 100);
        const QString empty = QStringLiteral("");
        const QString statusUnprinted = QStringLiteral("未打印");
        const QString statusPrinted = QStringLiteral("已打印");
        const QString statusSigned = QStringLiteral("已签回");
        const QString statusVoid = QStringLiteral("已作废");
        static const int lineWeights[10] = {12, 12, 12, 11, 11, 10, 9, 8, 8, 7};  // 1 … 10 lines, 5 on average

        int interId = 0;
        int voidedInBlock = -1;
        qint64 lineCount = 0;
        qint64 before = 0;
        for (int d = 0; d < days; ++d) {
            // Each day's cumulative share of all bills is rounded down, and today's count is the
            // difference from the running total. The last day takes whatever remains, so the days
            // add up to exactly bills.
            const qint64 upTo = static_cast<qint64>(std::floor(bills * cumulative[d] / total));
            const int today = static_cast<int>((d == days - 1 ? bills : upTo) - before);
            before += today;
            const QDate date = first.addDays(d);
            lines.set(Date, date);
            const QString stem = prefix + date.toString(QStringLiteral("yyyyMMdd"));
            for (int s = 0; s < today; ++s) {
                // Taken before the increment, so the last bill made has age 0.
                const int age = bills - 1 - interId;
                ++interId;
                // At the first bill of each block of fifty, one bill in that block is picked to be
                // voided, so every full block holds exactly one voided bill.
                if ((interId - 1) % 50 == 0)
                    voidedInBlock = (interId - 1) + m_dice.below(50);
                // Customers and clerks near the front of their lists get most of the bills.
                const Customer &c = m_customers.at(m_dice.skewedBelow(static_cast<int>(m_customers.size())));
                const QString &maker = m_makers.at(m_dice.skewedBelow(static_cast<int>(m_makers.size())));
                const Driver &driver = m_dice.pick(m_drivers);
                // Made during the working day, in the order of the serials.
                const int minute = 8 * 60 + (10 * 60 * s + m_dice.below(10 * 60)) / std::max(today, 1);
                const QDateTime madeAt(date, QTime(minute / 60, minute % 60, m_dice.below(60)));

                // Voided takes precedence over age. After that, the newest bills are unprinted,
                // the next ones printed, and older ones printed with a 3% chance and signed back
                // otherwise.
                const QString *status = &statusSigned;
                if (interId - 1 == voidedInBlock)
                    status = &statusVoid;
                else if (age < unprinted)
                    status = &statusUnprinted;
                else if (age < unprinted + printed || m_dice.chance(0.03))
                    status = &statusPrinted;
                // Only printed and signed bills get a printer name and time; unprinted and voided
                // bills get empty strings.
                const bool wasPrinted = status == &statusPrinted || status == &statusSigned;

                lines.set(InterID, interId);
                // Prefix, the date as yyyyMMdd, then the day's serial in four digits, matching
                // mode 6 with four serial digits. For example, the day's second bill ends in 0002.
                lines.set(BillNo, QString(stem + QStringLiteral("%1").arg(s + 1, 4, 10, QLatin1Char('0'))));
                lines.set(Status, *status);
                lines.set(Cs, c.name);
                lines.set(CsInitials, c.initials);
                lines.set(CsCode, c.code);
                lines.set(CsAddress, c.address);
                lines.set(CsPhone, c.phone);
                lines.set(CsLinker, c.linker);
                lines.set(CsLinkerPhone, c.linkerPhone);
                // Most goods go to the customer's own address, some to a building site.
                lines.set(Address, m_dice.chance(0.85) ? c.address : c.city + m_dice.expand(kRoads) + m_dice.expand("{工地|项目部|仓库}"));
                lines.set(Maker, maker);
                lines.set(MadeAt, DateTimeText(madeAt));
                lines.set(Salesperson, c.salesperson);
                lines.set(DriverName, driver.name);
                lines.set(Plate, driver.plate);
                lines.set(PayStyle, c.payStyle);
                lines.set(PrintedBy, wasPrinted ? maker : empty);
                // The print time is 3 to 122 minutes after the bill was made.
                lines.set(PrintedAt, wasPrinted ? DateTimeText(madeAt.addSecs(60 * (3 + m_dice.below(120)))) : empty);
                lines.set(Memo, m_dice.chance(0.1) ? m_dice.expand(kMemos) : empty);

                int lineTotal = 1;
                int pick = m_dice.below(100);
                // Walks the weights until pick falls within one. For example, pick = 30 passes the
                // first two 12s, leaving 6 < 12, so the bill gets three lines.
                while (pick >= lineWeights[lineTotal - 1]) {
                    pick -= lineWeights[lineTotal - 1];
                    ++lineTotal;
                }
                int chosen[10];
                for (int e = 0; e < lineTotal; ++e) {
                    const Product &p = m_products.at(chooseProduct(c, chosen, e));
                    // Cheap items sell in larger numbers: cost 10 allows up to 40, cost 0.05 is
                    // capped at 5000, and any cost over 200 allows at most 2.
                    const double qtyMax = std::clamp(400.0 / p.cost, 2.0, 5000.0);
                    double qty = m_dice.logUniform(1, qtyMax);
                    if (p.measured)
                        qty = std::round(qty * 10) / 10;
                    else
                        qty = qty < 50 ? std::round(qty) : std::round(qty / 10) * 10;
                    // The price comes from the customer's own sale column.
                    double price = p.salePrice[c.priceColumn];
                    // About 8% of lines get a price cut to 90–100% of that price, never below
                    // 0.01.
                    if (m_dice.chance(0.08))
                        price = std::max(0.01, money(price * (0.9 + 0.1 * m_dice.unit())));
                    // The discount stays at 10, so the amount before discount equals the amount.
                    const double amount = money(qty * price);
                    lines.set(EntryID, e + 1);
                    lines.set(ModelID, p.id);
                    lines.set(Code, p.code);
                    lines.set(Name, p.name);
                    lines.set(NameInitials, p.initials);
                    lines.set(Guige, p.guige);
                    lines.set(Unit, p.unit);
                    lines.set(Qty, qty);
                    lines.set(Price, price);
                    lines.set(Amount, amount);
                    lines.set(AmountBefore, amount);
                    // Line weight is the unit weight times the quantity, with three decimals.
                    lines.set(Weight, NumberFormat(QStringLiteral("#0.000"), p.weight * qty).toDouble());
                    lines.set(Cost, p.cost);
                    lines.write();
                }
                lineCount += lineTotal;
                if (interId % 1000 == 0)
                    report(10 + static_cast<int>(90LL * interId / bills));
            }
        }
        return lineCount;
    }

    // Mostly from the customer's two usual classes, popular products more often, and not a
    // product the bill already holds while another can be found.
    int chooseProduct(const Customer &c, int *chosen, int count)
    {
        // Index 0 is returned if every attempt lands on an empty class.
        int product = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            // 75% of draws come from one of the customer's two usual classes, the rest from any
            // class.
            const int major = m_dice.chance(0.75) ? c.favourites[m_dice.below(2)] : m_dice.below(kMajorCount);
            const QList<int> &list = m_productsByMajor.at(major);
            if (list.isEmpty())
                continue;
            product = list.at(m_dice.skewedBelow(static_cast<int>(list.size())));
            // Up to four draws look for a product not yet on the bill; after that the last draw is
            // used even if it repeats one.
            if (std::find(chosen, chosen + count, product) == chosen + count)
                break;
        }
        // chosen must have room for count + 1 entries; makeBills passes ten, which covers its
        // maximum of ten lines.
        chosen[count] = product;
        return product;
    }

    Database &m_db;
    const BenchDataSize &m_size;
    const std::function<void(int)> &m_progress;
    Dice m_dice;
    int m_lastPercent = -1;
    QList<Product> m_products;
    QList<QList<int>> m_productsByMajor;  // product indexes, best sellers first
    QList<Customer> m_customers;
    QStringList m_salespeople;
    QList<Driver> m_drivers;
    QStringList m_makers;
    // Every name staffName has handed out, used to keep the next one new.
    QSet<QString> m_staff;
};

} // namespace

BenchDataGenerator::BenchDataGenerator(Database &db)
    : m_db(db)
{
}

qint64 BenchDataGenerator::generate(const BenchDataSize &size, const std::function<void(int percent)> &progress)
{
    qint64 lines = 0;
    // The empty-table check and every insert run inside this one transaction.
    m_db.transaction([&] {
        // Made-up bills must never mix with a shop's real ones.
        if (CountRows(m_db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID")) > 0)
            throw DatabaseError(QStringLiteral("数据库中已有送货单，不能再生成测试数据。请使用一个新的数据文件夹。"));
        // The maker lives only for this call and returns the number of bill lines written.
        lines = ShopMaker(m_db, size, progress).run();
    });
    return lines;
}
