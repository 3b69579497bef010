// The texts of the help windows and the about window: what the tool is for, how its model
// works and what its settings mean, in the program's own words.

#include "app/state/HelpWindows.h"

namespace ravik {

namespace {

// The compiler joins these adjacent literals into one string without adding anything between them.
// Every piece that ends mid-sentence therefore carries its own trailing space. Each section ends
// with a "\n" line followed by a lone "\n", which leaves a blank line between sections. The text
// names F1, F2, F5, F8 and F9, the arrow keys, menus and tabs by their captions. The keys are the
// same ones listed in Key, so a change to the key handling or to a caption leaves this text out of
// step until it is edited too.
constexpr const char* HelpText =
    "Ravik är ett strategiskt och operativt planeringsverktyg för älgförvaltning. Programmet är gjort "
    "för älgförvaltningsgrupper, jaktlag, studenter och forskare som vill förstå hur en älgstam svarar "
    "på jakt, foder, dödlighet och rovdjur.\n"
    "\n"
    "F1:Hjälp F2:Stor text  F5:Start  F8: Avancerat  F9:Statistik  \n"
    "\n"
    "SYFTE\n"
    "Syftet med Ravik är att ge ett gemensamt underlag för beslut om älgstammen. Programmet visar vad en "
    "viss avskjutning, andel tjur och andel kalv leder till på kort och lång sikt: hur stor stammen blir "
    "före och efter jakt, hur många kalvar som föds, hur åldersfördelningen ser ut och hur mycket kött "
    "jakten ger. Ravik kan också skatta hur stor älgstammen är i ett verkligt älgförvaltningsområde "
    "utifrån områdets egen statistik.\n"
    "\n"
    "MÅL\n"
    "Målet är en älgstam i balans med fodret och med de mål som förvaltningen har satt upp: lagom "
    "täthet, en rimlig andel tjurar, god kalvproduktion och en jakt som kan upprepas år efter år. Under "
    "fliken \"Mål och Regler\" anger du målen, och efter varje jaktsäsong jämför Ravik dem med läget i "
    "älgstammen.\n"
    "\n"
    "Hur funkar Ravik?\n"
    "Ravik räknar på en älgstam uppdelad på kön och ålder, från kalv upp till 20 år. Varje år åldras "
    "djuren, korna får kalvar och en del djur dör av annat än jakt, till exempel i trafiken, av sjukdom "
    "eller av rovdjur. Hur många kalvar korna får och hur hög dödligheten blir beror på hur tät stammen "
    "är i förhållande till områdets bärkraft, alltså hur mycket foder landskapet ger. Bärkraften räknas "
    "fram ur markanvändningen, där den foderrika ungskogen väger tyngst.\n"
    "\n"
    "När programmet startar räknar Ravik fram en fiktiv älgstam på 250 000 hektar. Modellen körs i "
    "tusentals år med en avskjutning som styrs så att vinterstammen hamnar på den täthet du har valt. "
    "Diagrammen visar sedan stammens jämvikt: vinterstammen och de fällda djuren fördelade på ålder, och "
    "siffror om stammen och jakten.\n"
    "\n"
    "Väljer du ett älgförvaltningsområde i menyn \"Område\" hämtar Ravik områdets statistik över "
    "avskjutning, älgobs, kalvar per hondjur, tjurandel, slaktvikter, trafikolyckor och rovdjur. Ravik "
    "spelar sedan upp områdets historia med den verkliga avskjutningen och justerar starttäthet och "
    "bärkraft tills den beräknade stammen stämmer så väl som möjligt med observationerna. Hur god "
    "passningen är visas som ett R2-värde.\n"
    "\n"
    "Med pil höger (eller F5) simulerar du en jaktsäsong i taget. Varje säsong jagas djur för djur med "
    "slumpmässiga möten, kalvar som följer sina mödrar och jaktregler som du själv ställer in. Efter "
    "varje säsong visas resultatet och utvärderingen, och med pil vänster går du tillbaka en säsong. "
    "Knappen \"Återställ\" avslutar jakten så att modellen räknar fritt igen.\n"
    "\n"
    "Med F8 växlar du till avancerat läge, där fler flikar och inställningar visas: markanvändning, "
    "reproduktion, slaktvikt, annan dödlighet och rovdjur. Med F9 visas passningens statistik i "
    "diagrammet.\n"
    "\n"
    "Under fliken \"Teori och Strategi\" ställer du in vilken vintertäthet Ravik ska styra mot och hur "
    "stor andel vuxna tjurar och kalvar avskjutningen ska ha. Där finns också en sammanställning av "
    "jaktresultatet och älgstammen i siffror.\n"
    "\n"
    "Diagrammen överst visar stammen. Till vänster visas vinterstammen och de fällda djuren per ålder, "
    "med tjurar till höger och hondjur till vänster. I menyn \"Visa\" kan du i stället välja medelålder, "
    "avskjutning eller reproduktion och tjurandel år för år. Diagrammet till höger visar för varje "
    "säsong tätheten före och efter jakt och avskjutningen per 1000 hektar, eller i stället foder och "
    "älgbonitet eller dödlighetens orsaker.\n"
    "\n"
    "I menyn \"Arkiv\" kan du spara ett område och öppna det igen utan att hämta statistiken på nytt, "
    "spara och ladda scenarier med alla inställningar och spara älgstammens demografi som text. Varje "
    "fälld älg kan också sparas i filen Biodata.csv och varje säsongs resultat i Jaktstat.csv.\n"
    "\n"
    "INVENTERINGAR\n"
    "På fliken \"Område\" finns tabellen \"Inventeringar\". Med \"Ny inventering\" för du in en "
    "flyg- eller spillningsinventering av vinterstammen: år, älgar per 1000 ha och dess osäkerhet som CV "
    "eller 95 %-intervall. Länsstyrelsens inventeringar på dataservern kommer med av sig själva. "
    "Inventeringarna visas som markeringar i diagrammet och vägs in i Ravik:s sannolikhetsskattning.\n"
    "\n"
    "SKATTNINGENS OSÄKERHET: ± OCH 80/95 %\n"
    "Efter \"Skatta älgstam\" anges tätheten med ett ±. Det är spridningen mellan de återspelningar av "
    "historiken som passade nästan lika bra som den bästa, alltså hur skarpt statistiken bestämmer "
    "tätheten, inte en gräns för felet. Med \"Skatta även med Ravik:s sannolikhetsskattning\" i menyn "
    "\"Funktioner\" får du också ett 80 %- och ett 95 %-intervall: tätheter som med 80 respektive 95 % "
    "sannolikhet omfattar den verkliga, om modellen beskriver området väl. Intervallen tar inte med fel "
    "i själva modellen eller i den dödlighet som är inställd. \"Visa senaste skattning\" i menyn "
    "\"Arkiv\" visar skattningens rapport igen.\n"
    "\n"
    "PROGNOS MED OSÄKERHET\n"
    "\"Prognos med osäkerhet\" i menyn \"Visa\" räknar fram många möjliga framtider (\"Antal "
    "framtider\", \"År framåt\") för upp till fyra jaktalternativ, var och en med sin egen slumpmässiga "
    "jakt och, efter en skattning, en starttäthet dragen ur skattningens ±. Diagrammet visar "
    "vinterstammens median och de band där 80 och 95 % av framtiderna ligger; tabellen visar risken att "
    "vinterstammen hamnar under tröskeln, avskjutningen och köttet.\n"
    "\n"
    "AVSKJUTNINGSPLAN\n"
    "I samma fönster anger du målet för vinterstammen och trycker \"Föreslå avskjutning\". Ravik söker "
    "den tilldelning, andel kalv och andel tjur som når målet med störst sannolikhet, och den största "
    "avskjutning som ändå når målet med den säkerhet du har valt. Kurvan \"Chans att nå målet mot "
    "tilldelningen\" visar vad en större eller mindre tilldelning betyder. Sannolikheterna är andelar av "
    "modellens framtider, inga löften.\n"
    "\n"
    "RAPPORT\n"
    "\"Skapa rapport …\" i menyn \"Arkiv\" sparar en rapport om det skattade området som PDF (A4) eller "
    "HTML: området, underlaget, skattningen med intervall och varningar, prognosen, avskjutningsplanen "
    "och förutsättningarna. Det som inte har räknats fram under sessionen står med en rad om att det "
    "saknas. Under \"Arkiv\" finns också de senast öppnade områdesfilerna.\n"
    "\n"
    "Exempel på frågor/scenarier:\n"
    "1. Hur stor avskjutning tål älgstammen i vårt område om vinterstammen ska ligga kvar på dagens "
    "nivå?\n"
    "2. Vad händer med tjurandelen och kalvproduktionen om vi skjuter fler vuxna tjurar och färre "
    "kalvar?\n"
    "3. Hur påverkas älgstammen och avskjutningen om ett nytt vargrevir etablerar sig i området?\n"
    "4. Hur förändras bärkraften och älgstammen när andelen foderrik ungskog minskar under de kommande "
    "åren?\n"
    "\n"
    "Lycka till med förståelsen och kom ihåg att Ravik bara är en modell \n"
    "av verkligheten. Det är inte verkligheten.";

// This text goes to the window "Hälsa och dödlighet", according to the table in the constructor.
// Each heading stands on a line of its own, followed by one paragraph, with a blank line between
// sections. It refers by name to the tab "Annan dödlighet" and the check box "Visa aktuell
// fekunditet".
constexpr const char* HealthText =
    "Kalvdödlighet\n"
    "Kalvdödligheten ställs in för sommaren och för vintern var för sig under fliken \"Annan "
    "dödlighet\". Den gäller kalvar som dör av annat än jakt och rovdjur, till exempel av sjukdom, svält "
    "eller olyckor.\n"
    "\n"
    "Tjurdödlighet\n"
    "Tjurar och hondjur har var sin grunddödlighet i procent per år. Dödligheten är lägst hos de unga "
    "vuxna djuren och ökar med åldern. När stammen närmar sig bärkraften ökar dödligheten för alla djur. "
    "En högre tjurdödlighet ger en lägre andel tjurar i stammen.\n"
    "\n"
    "Kalvslaktvikt\n"
    "Kalvarnas slaktvikt hämtas från områdets statistik. Den visar hur väl korna och kalvarna har klarat "
    "sommaren, och i Ravik är den utgångspunkt för slaktviktskurvan för alla åldrar och därmed för hur "
    "mycket kött jakten ger.\n"
    "\n"
    "Realiserad fekunditet\n"
    "Den realiserade fekunditeten är det antal kalvar som korna faktiskt får. Den är fekunditeten gånger "
    "en foderfaktor som räknas fram ur älgtätheten de senaste vintrarna i förhållande till bärkraften. "
    "Kryssa i \"Visa aktuell fekunditet\" för att se den i diagrammet.\n"
    "\n"
    "Fekunditet\n"
    "Fekunditeten är hur många kalvar en ko i en viss ålder kan få när fodret räcker till. Den är låg "
    "för de yngsta korna, högst i medelåldern och sjunker för de äldsta.";

// This text goes to the window "Kvalitet". It describes the carrying capacity in words: forest and
// open land counted by their share, young forest by its share times the constant, and the sum
// times the quality. It also states a default of 5 for the young-forest constant in prose only, so
// changing that control's default does not change this text.
constexpr const char* QualityText =
    "Markens kvalitet (produktionsförmåga)\n"
    "Markens kvalitet anger hur mycket älgfoder marken i området producerar. I Ravik ställs den in med "
    "reglaget under \"Områdets kvalitet\" på fliken \"Markanvändning\". Ett högt värde betyder bördig "
    "mark med god tillväxt av lövträd, sly, ris och örter, ett lågt värde karg mark där fodret växer "
    "långsamt. Kvaliteten gäller skogsmarken, ungskogen och den övriga öppna marken. Tätort och "
    "impediment ger inget älgfoder alls. När ett område läses in sätts kvaliteten utifrån områdets "
    "uppgifter, och skattningen av älgstammen söker fram den kvalitet och den starttäthet som bäst "
    "förklarar områdets statistik. Under reglaget visas kvaliteten som det antal älgar per 1000 hektar "
    "som marken skulle bära om den bara vore vanlig skogsmark. Under cirkeldiagrammet visas den aktuella "
    "älgboniteten, alltså bärkraften med områdets markanvändning.\n"
    "\n"
    "Maximal ekologisk bärkraft\n"
    "Den ekologiska bärkraften är det största antal älgar per 1000 hektar som landskapet kan föda. Ravik "
    "räknar fram den ur markanvändningen och markens kvalitet: skogsmarken och den övriga öppna marken "
    "räknas med sin andel av arealen, ungskogen med sin andel gånger ungskogskonstanten, och summan "
    "multipliceras med kvaliteten. När älgtätheten närmar sig bärkraften blir det ont om foder. Korna "
    "får då färre kalvar och dödligheten ökar, så att stammens tillväxt bromsas. En stam som hålls en "
    "bra bit under bärkraften får fler kalvar per ko och tål en större avskjutning i förhållande till "
    "sin storlek.\n"
    "\n"
    "Ungskogskonstanten\n"
    "Ungskog ger mycket mer älgfoder per hektar än äldre skog. Ungskogskonstanten anger hur många gånger "
    "mer foder en hektar ungskog ger jämfört med en hektar annan skogsmark. Standardvärdet är 5 och "
    "ändras normalt inte. Eftersom ungskogen växer upp och blir äldre skog ändras bärkraften när "
    "avverkningen ökar eller minskar, och med den hur stor älgstam området kan bära.";

// This text goes to the window "Ekosystemet". The four land types it names are the ones the text
// says the pie chart shows.
constexpr const char* EcosystemText =
    "Ekosystemet\n"
    "Landskapet i Ravik delas in i fyra marktyper: tätort, övrig öppen mark, ungskog och skogsmark. "
    "Andelarna visas i cirkeldiagrammet. Ungskogen ger mest foder per hektar, skogsmarken och den öppna "
    "marken mindre. Ungskog är skog som nyligen har avverkats och föryngrats, där lövsly och unga tallar "
    "ger gott om bete.\n"
    "\n"
    "Älgimpediment\n"
    "Tätort och annan mark som inte ger något älgfoder kallas älgimpediment. Den bidrar inte till "
    "bärkraften.\n"
    "\n"
    "Ekologisk bärkraft\n"
    "Marktyperna bestämmer tillsammans med markens kvalitet den ekologiska bärkraften, det största antal "
    "älgar som området kan föda. Med reglaget för ungskog kan du pröva hur en ändrad avverkning påverkar "
    "bärkraften och älgstammen.";

// Each line starts with a space and ends with "\n", except the last, so the window shows the text
// line by line exactly as laid out here.
constexpr const char* AboutText =
    " Utvecklingen av Ravik har pågått under många år.\n"
    " Programmet bygger på en modell av älgstammen\n"
    " uppdelad på kön och ålder, där reproduktion,\n"
    " dödlighet, rovdjur och jakt räknas år för år\n"
    " och där fodret och bärkraften styr tillväxten.\n"
    " Ravik är tänkt som ett stöd för dialog och beslut\n"
    " i älgförvaltningen, men också för undervisning\n"
    " och forskning. Resultaten är beräkningar och ska\n"
    " alltid vägas mot kunskap om förhållandena i området.";

} // namespace

// Fills the four help windows from the table below and the about window from its own fields. Any
// id not listed in the table keeps its default state.
HelpWindows::HelpWindows()
{
    // Local to the constructor: one row of fixed content for a help window.
    struct Window
    {
        // Picks the slot of this object that receives the row.
        HelpWindowId id;
        const char* caption;
        // Points to one of the literals above. String literals have static storage duration, so
        // the pointer stays valid for the whole run of the program.
        const char* text;
        // Width and height are stored as given. The general help window is the largest at 730 by
        // 537.
        int width;
        int height;
    };
    // One row per window, in table order. Adding a help window takes a HelpWindowId and a row
    // here. If an id appeared twice, the later row would overwrite the earlier one.
    const Window fixed[] = {
        {HelpWindowId::Hjalp, "Hjälp", HelpText, 730, 537},
        {HelpWindowId::HalsaOchDodlighet, "Hälsa och dödlighet", HealthText, 560, 470},
        {HelpWindowId::Kvalitet, "Kvalitet", QualityText, 600, 450},
        {HelpWindowId::Ekosystemet, "Ekosystemet", EcosystemText, 520, 340},
    };
    for (const Window& w : fixed) {
        // operator[] returns a reference, so the assignments below land in this object's state for
        // that id.
        HelpWindowState& s = (*this)[w.id];
        s.caption = w.caption;
        s.text = w.text;
        s.width = w.width;
        s.height = w.height;
    }
    // The about window is not in the table: it has a heading and a description instead of a text
    // and a size.
    about.caption = "Om Ravik...";
    about.heading = "Mappar";
    about.description = AboutText;
}

} // namespace ravik
