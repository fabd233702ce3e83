#!/usr/bin/env python3
"""Writes demo/papers/free/1_12-05-2024_office_assistant_mock.json, the full 90-question demo paper.

Every question was written for Quorval's demo. The records carry no "section": the reader
derives the five standard sections from "id". Images are served by the local backend;
"{{BASE_URL}}" is replaced with the server's own address when a paper is downloaded.

Run from anywhere:  python3 demo/tools/make_full_paper.py
(drawfigures must have written demo/assets first: the inline option embeds option_square.png.)
"""

import base64
import hashlib
import json
import math
import pathlib

DEMO = pathlib.Path(__file__).resolve().parent.parent
OUT = DEMO / "papers" / "free" / "1_12-05-2024_office_assistant_mock.json"
ASSET = "{{BASE_URL}}/storage/v1/object/public/assets/"
LETTERS = "ABCD"


def place(qid, correct, others):
    """Puts the right option at a position picked from the question number, the rest in order."""
    pos = int(hashlib.md5(str(qid).encode()).hexdigest(), 16) % 4
    options = list(others)
    options.insert(pos, correct)
    assert len(options) == 4 and len(set(options)) == 4, (qid, options)
    return options, LETTERS[pos]


def record(qid, text, correct, others, **extra):
    options, letter = place(qid, correct, others)
    rec = {"id": qid}
    rec.update(extra)
    rec["questionText"] = text
    for letter_key, option in zip(("optA", "optB", "optC", "optD"), options):
        rec[letter_key] = option
    rec["correctAnswer"] = letter
    return rec


def fixed(qid, text, options, answer, **extra):
    """A record whose options must stay in the given order (figures)."""
    rec = {"id": qid}
    rec.update(extra)
    rec["questionText"] = text
    for key, option in zip(("optA", "optB", "optC", "optD"), options):
        rec[key] = option
    rec["correctAnswer"] = answer
    return rec


MARKS_TABLE = (
    "<b>Marks obtained by four students</b>"
    "<table border=\"1\" cellpadding=\"4\">"
    "<tr><th>Student</th><th>Maths</th><th>Science</th></tr>"
    "<tr><td>Anil</td><td>72</td><td>65</td></tr>"
    "<tr><td>Bela</td><td>68</td><td>74</td></tr>"
    "<tr><td>Chirag</td><td>81</td><td>59</td></tr>"
    "<tr><td>Disha</td><td>77</td><td>70</td></tr>"
    "</table>"
)

# Checks of the arithmetic behind the answers below.
assert 640 * 15 // 100 == 96
assert (920 - 800) * 100 // 800 == 15
assert 5000 * 8 * 3 // 100 == 1200
assert 2**5 + 3**3 == 59
assert sum([12, 18, 25, 31, 39]) / 5 == 25
assert 240 / 16 * 18 / 5 == 54
assert 6 * 15 / 9 == 10
assert math.gcd(84, 126) == 42
assert math.lcm(12, 18, 30) == 180
assert 63 * 2 + 1 == 127
assert 36 * 4 // 9 == 16
assert 42 * 42 == 1764
assert 54 * 5 / 3 == 90
assert 180 / (3 + 20 / 60) == 54
assert abs(30 * 3 - 5.5 * 40) == 130
assert {"Anil": 72 + 65, "Bela": 68 + 74, "Chirag": 81 + 59, "Disha": 77 + 70}["Disha"] == 147
assert (72 + 68 + 81 + 77) / 4 == 74.5
assert round(10000 * 1.1 * 1.1 - 10000) == 2100
assert abs(1 / (1 / 12 + 1 / 15) - (6 + 40 / 60)) < 1e-9
assert (6 - 2) * 180 == 720
assert 22 * 14 * 14 / 7 == 616
assert 3 + 1 + 20 == 24
assert 6**3 == 216
assert 6 * 7 == 42
assert (56 / 2 - 16) * 16 == 192
assert round(0.25 * 0.4, 10) == 0.1
assert sum(str(n).count("7") for n in range(1, 101)) == 20
assert 3 * 12 + 12 == 2 * (12 + 12)
assert (2 * 7 + 3 == 17) and 7 * 7 - 1 == 48
assert round(1.4 * 0.9, 10) == 1.26
assert 36 / (15 + 3) == 2
DIVISIBLE = [n for n in (4583, 3674, 5297, 7390) if n % 11 == 0]
assert DIVISIBLE == [3674], DIVISIBLE
assert 48 * 5 // 8 == 30
assert sum(range(1, 51)) == 1275
assert 12 * (4 - 2) == 24
assert max([5 / 8, 7 / 11, 3 / 5, 9 / 14]) == 9 / 14
assert round(0.5**2 / 0.05, 10) == 5
assert 40 * 2 == 80


def maths_and_reasoning():
    q = []
    q.append(record(1, "What is 15% of 640?", "96", ["86", "94", "106"]))
    q.append(record(2, "A shopkeeper buys an article for ₹800 and sells it for ₹920. What is his profit per cent?",
                    "15%", ["12%", "18%", "20%"]))
    q.append(record(3, "What is the simple interest on ₹5,000 at 8% per annum for 3 years?",
                    "₹1,200", ["₹1,000", "₹1,400", "₹1,600"]))
    q.append(record(4, "Find the value of 2<sup>5</sup> + 3<sup>3</sup>.", "59", ["57", "61", "64"]))
    q.append(record(5, "The average of 12, 18, 25, 31 and 39 is:", "25", ["24", "26", "27"]))
    q.append(record(6, "A train 240 m long passes a pole in 16 seconds. What is its speed?",
                    "54 km/h", ["48 km/h", "60 km/h", "45 km/h"]))
    q.append(record(7, "Six workers finish a job in 15 days. Working at the same rate, how many days will nine "
                       "workers take?", "10", ["8", "12", "9"]))
    q.append(record(8, "The LCM of 12, 18 and 30 is:", "180", ["90", "120", "360"]))
    q.append(record(9, "The HCF of 84 and 126 is:", "42", ["21", "14", "63"]))
    q.append(record(10, "Which number comes next in the series 3, 7, 15, 31, 63, ?", "127", ["125", "126", "128"]))
    q.append(record(11, "The ratio of boys to girls in a class is 5 : 4. If there are 36 students, how many girls "
                        "are there?", "16", ["20", "18", "14"]))
    q.append(record(12, "A sum of money doubles itself in 8 years at simple interest. What is the rate of interest "
                        "per annum?", "12.5%", ["10%", "8%", "15%"]))
    q.append(record(13, "√1764 = ?", "42", ["38", "44", "48"]))
    q.append(record(14, "એક સંખ્યાના 3/5 ભાગ 54 છે. તે સંખ્યા કઈ?<br>Three-fifths of a number is 54. What is the "
                        "number?", "90", ["81", "96", "108"]))
    q.append(record(15, "The cost price of 12 pens equals the selling price of 10 pens. What is the profit per cent?",
                    "20%", ["16⅔%", "25%", "10%"]))
    q.append(record(16, "A car covers 180 km in 3 hours 20 minutes. What is its average speed?",
                    "54 km/h", ["60 km/h", "50 km/h", "56 km/h"]))
    q.append(record(17, "In a certain code GARDEN is written as HBSEFO. How is FLOWER written in that code?",
                    "GMPXFS", ["GMPXES", "EKNVDQ", "GLPXFS"]))
    q.append(record(18, "Pointing to a man, Meena says, \"He is the only son of my grandfather's only son.\" How is "
                        "the man related to Meena?", "Brother", ["Father", "Uncle", "Cousin"]))
    q.append(record(19, "Which word comes third in dictionary order?<br>Market, Marble, Margin, Marine",
                    "Marine", ["Market", "Marble", "Margin"]))
    q.append(record(20, "Ravi walks 6 km towards the north, turns right and walks 8 km. How far is he from his "
                        "starting point?", "10 km", ["14 km", "12 km", "2 km"]))
    q.append(record(21, "Find the odd one out: 27, 64, 125, 150, 216", "150", ["64", "125", "216"]))
    q.append(record(22, "1 January 2024 was a Monday. Which day of the week was 1 March 2024?",
                    "Friday", ["Thursday", "Saturday", "Wednesday"]))
    q.append(record(23, "What is the angle between the hour hand and the minute hand of a clock at 3:40?",
                    "130°", ["120°", "140°", "125°"]))
    q.append(record(24, MARKS_TABLE + "Who has the highest total in the two subjects?",
                    "Disha", ["Anil", "Bela", "Chirag"]))
    q.append(record(25, MARKS_TABLE + "What is the average Maths mark of the four students?",
                    "74.5", ["74", "75.5", "73.5"]))
    q.append(record(26, "A number is increased by 20% and the result is then decreased by 20%. What is the net "
                        "change?", "A decrease of 4%", ["No change", "An increase of 4%", "A decrease of 2%"]))
    q.append(record(27, "What is the compound interest on ₹10,000 at 10% per annum for 2 years, compounded annually?",
                    "₹2,100", ["₹2,000", "₹2,200", "₹2,010"]))
    q.append(record(28, "Two pipes can fill a tank in 12 hours and 15 hours respectively. How long will they take "
                        "together?", "6 hours 40 minutes", ["6 hours 30 minutes", "7 hours", "13 hours 30 minutes"]))
    q.append(record(29, "The sum of the interior angles of a hexagon is:", "720°", ["540°", "900°", "360°"]))
    q.append(record(30, "What is the area of a circle of radius 14 cm? (Take π = 22/7)",
                    "616 cm<sup>2</sup>", ["308 cm<sup>2</sup>", "88 cm<sup>2</sup>", "1232 cm<sup>2</sup>"]))
    q.append(fixed(31, "<b>Statements:</b> All pens are books. Some books are bags.<br><b>Conclusions:</b><br>"
                       "I. Some pens are bags.<br>II. Some bags are books.",
                   ["Only I follows", "Only II follows", "Both I and II<br>follow", "Neither I nor II<BR/>follows"],
                   "B"))
    q.append(record(32, "If A = 1, B = 2, … Z = 26, what is the sum of the letters of the word CAT?",
                    "24", ["23", "25", "26"]))
    q.append(record(33, "Choose the number that completes the analogy. 4 : 64 :: 6 : ?", "216", ["36", "125", "256"]))
    q.append(record(34, "Find the missing number: 2, 6, 12, 20, 30, ?", "42", ["40", "36", "44"]))
    q.append(record(35, "A is taller than B, C is shorter than B, and D is taller than A. Who is the shortest?",
                    "C", ["A", "B", "D"]))
    q.append(record(36, "The price of sugar rises by 25%. By what per cent must a family reduce its consumption to "
                        "keep its spending unchanged?", "20%", ["25%", "15%", "18%"]))
    q.append(record(37, "The perimeter of a rectangle is 56 cm and its length is 16 cm. What is its area?",
                    "192 cm<sup>2</sup>", ["180 cm<sup>2</sup>", "196 cm<sup>2</sup>", "224 cm<sup>2</sup>"]))
    q.append(record(38, "0.25 × 0.4 = ?", "0.1", ["0.01", "1", "0.001"]))
    q.append(record(39, "How many times does the digit 7 appear when the numbers from 1 to 100 are written?",
                    "20", ["19", "11", "21"]))
    q.append(record(40, "A man is three times as old as his son. After 12 years he will be twice as old as his son. "
                        "What is the son's present age?", "12 years", ["10 years", "14 years", "16 years"]))
    q.append(record(41, "How many triangles are there in the figure above?", "12", ["10", "8", "14"],
                    questionImage=ASSET + "reasoning_triangles.png"))
    q.append(fixed(42, "The figures above follow a rule. Which answer figure takes the place of the question mark?",
                   [ASSET + "series_option_top_left.png", ASSET + "series_option_bottom_left.png",
                    ASSET + "series_option_centre.png", ASSET + "series_option_bottom_right.png"],
                   "B", questionImage=ASSET + "series_dot_rotation.png"))
    square = base64.b64encode((DEMO / "assets" / "option_square.png").read_bytes()).decode("ascii")
    q.append(fixed(43, "Which option shows a figure with exactly four lines of symmetry?",
                   ["A rectangle that is not a square", "An equilateral triangle", "data:image/png;base64," + square,
                    "A circle"],
                   "C"))
    q.append(record(44, "The bar chart shows the applications received by a district office. In which year was the "
                        "rise over the previous year the largest?", "2022", ["2020", "2021", "2023"],
                    questionImage=ASSET + "chart_applications.png"))
    q.append(record(45, "Study the chart and answer the question.<br><img src=\"" + ASSET + "chart_applications.png\" "
                        "width=\"420\"><br>What is the average number of applications received per year over the "
                        "five years?", "3,000", ["2,800", "3,200", "3,300"]))
    q.append(record(46, "If 2x + 3 = 17, then x<sup>2</sup> − 1 = ?", "48", ["49", "50", "35"]))
    q.append(record(47, "A dealer marks an article 40% above its cost and allows a discount of 10%. What is his gain "
                        "per cent?", "26%", ["30%", "28%", "24%"]))
    q.append(record(48, "A boat goes at 15 km/h in still water and the stream flows at 3 km/h. How long will the "
                        "boat take to go 36 km downstream?", "2 hours", ["2.5 hours", "3 hours", "2 hours 24 minutes"]))
    q.append(record(49, "Which of these numbers is divisible by 11?", "3,674", ["4,583", "5,297", "7,390"]))
    q.append(record(50, "Which letter pair comes next? AZ, BY, CX, DW, ?", "EV", ["EU", "FV", "EW"]))
    q.append(record(51, "In a code language TABLE is written as 20-1-2-12-5. How is CHAIR written in that language?",
                    "3-8-1-9-18", ["3-8-1-9-17", "4-8-1-9-18", "3-7-1-9-18"]))
    q.append(record(52, "The ages of A and B are in the ratio 3 : 5 and add up to 48 years. How old is B?",
                    "30 years", ["18 years", "28 years", "32 years"]))
    q.append(record(53, "1 થી 50 સુધીની પ્રાકૃતિક સંખ્યાઓનો સરવાળો કેટલો થાય?<br>What is the sum of the natural "
                        "numbers from 1 to 50?", "1275", ["1250", "1225", "1300"]))
    q.append(record(54, "Arrange in a meaningful order:<br>1. Seed  2. Flower  3. Plant  4. Fruit  5. Sapling",
                    "1, 5, 3, 2, 4", ["1, 3, 5, 2, 4", "5, 1, 3, 2, 4", "1, 5, 2, 3, 4"]))
    q.append(record(55, "A cube of side 4 cm is painted on all its faces and cut into cubes of side 1 cm. How many "
                        "small cubes have exactly two faces painted?", "24", ["8", "12", "32"]))
    q.append(record(56, "Which is the largest of these fractions?", "9/14", ["5/8", "7/11", "3/5"]))
    q.append(record(57, "The value of (0.5)<sup>2</sup> ÷ 0.05 is:", "5", ["0.5", "50", "2.5"]))
    q.append(record(58, "A man facing north turns 90° clockwise and then 180° anticlockwise. Which direction does he "
                        "face now?", "West", ["East", "South", "North"]))
    q.append(record(59, "Find the wrong number in the series: 5, 10, 20, 40, 75, 160", "75", ["40", "20", "160"]))
    q.append(record(60, "Doctor is to Hospital as Teacher is to:", "School", ["Library", "Student", "Chalk"]))
    return q


def constitution():
    return [
        record(61, "Which Article of the Constitution of India protects life and personal liberty?",
               "Article 21", ["Article 14", "Article 19", "Article 32"]),
        record(62, "On which date did the Constituent Assembly adopt the Constitution of India?",
               "26 November 1949", ["26 January 1950", "15 August 1947", "26 January 1949"]),
        record(63, "The Fundamental Duties were added to the Constitution by the:",
               "42<sup>nd</sup> Amendment Act, 1976",
               ["44<sup>th</sup> Amendment Act, 1978", "73<sup>rd</sup> Amendment Act, 1992",
                "86<sup>th</sup> Amendment Act, 2002"]),
        record(64, "Who was the Chairman of the Drafting Committee of the Constituent Assembly?",
               "Dr. B. R. Ambedkar", ["Dr. Rajendra Prasad", "Jawaharlal Nehru", "Sardar Vallabhbhai Patel"]),
        record(65, "Which Article of the Constitution abolishes untouchability?",
               "Article 17", ["Article 15", "Article 16", "Article 18"]),
        record(66, "What is the minimum age for election as President of India?",
               "35 years", ["25 years", "30 years", "40 years"]),
        record(67, "In which Part of the Constitution are the Directive Principles of State Policy found?",
               "Part IV", ["Part III", "Part IV-A", "Part V"]),
        record(68, "The Eighth Schedule of the Constitution lists:",
               "The languages of India", ["The Union, State and Concurrent Lists", "The forms of oaths",
                                          "The provisions on disqualification for defection"]),
        record(69, "The right to move the Supreme Court for the enforcement of Fundamental Rights is given by:",
               "Article 32", ["Article 226", "Article 19", "Article 21"]),
        record(70, "What is the maximum strength of the Rajya Sabha provided in the Constitution?",
               "250", ["245", "238", "552"]),
    ]


def current_affairs():
    return [
        record(71, "The Statue of Unity, dedicated to Sardar Vallabhbhai Patel, stands in which district of Gujarat?",
               "Narmada", ["Bharuch", "Vadodara", "Surat"]),
        record(72, "How tall is the Statue of Unity?", "182 metres", ["152 metres", "208 metres", "93 metres"]),
        record(73, "Which Indian mission landed near the south polar region of the Moon in August 2023?",
               "Chandrayaan-3", ["Chandrayaan-2", "Mangalyaan", "Aditya-L1"]),
        record(74, "Aditya-L1, launched by ISRO in September 2023, was sent to study:",
               "the Sun", ["the Moon", "Mars", "Venus"]),
        record(75, "Where was the G20 Leaders' Summit of September 2023 held?",
               "New Delhi", ["Mumbai", "Bengaluru", "Gandhinagar"]),
        record(76, "Which Harappan city in Gujarat was inscribed as a UNESCO World Heritage Site in 2021?",
               "Dholavira", ["Lothal", "Rangpur", "Surkotada"]),
        record(77, "Which tradition of Gujarat was inscribed on UNESCO's Representative List of the Intangible "
                   "Cultural Heritage of Humanity in December 2023?", "Garba", ["Tippani", "Padhar", "Bhavai"]),
        record(78, "Where was the final of the ICC Men's Cricket World Cup 2023 played?",
               "Narendra Modi Stadium, Ahmedabad", ["Eden Gardens, Kolkata", "Wankhede Stadium, Mumbai",
                                                    "M. Chinnaswamy Stadium, Bengaluru"]),
        record(79, "When was India's new Parliament building inaugurated?",
               "May 2023", ["August 2022", "January 2024", "December 2023"]),
        record(80, "GIFT City, home of India's first International Financial Services Centre, is near:",
               "Gandhinagar", ["Surat", "Mumbai", "Rajkot"]),
    ]


GUJARATI_PASSAGE = (
    "અમારા ગામ રામપુરમાં દર વર્ષે કારતક સુદ પૂનમના દિવસે નદીકિનારે મોટો મેળો ભરાય છે. આસપાસનાં દસ-બાર "
    "ગામના લોકો બળદગાડાં અને સાઇકલ લઈને વહેલી સવારથી આવવા લાગે છે. મેળામાં રંગબેરંગી ચકડોળ, રમકડાંની "
    "દુકાનો અને ગરમાગરમ ભજિયાંની લારીઓ હોય છે. બાળકોને સૌથી વધુ આનંદ ચકડોળમાં બેસવાનો આવે છે, જ્યારે "
    "વડીલો મંદિરમાં દર્શન કરીને ઝાડના છાંયે બેસી જૂના મિત્રો સાથે વાતો કરે છે.<br>"
    "આ વર્ષે ગ્રામ પંચાયતે મેળામાં પીવાના પાણીની પરબ અને ખોવાયેલાં બાળકો માટે એક મદદ કેન્દ્ર શરૂ કર્યું "
    "હતું. સાંજે લોકનૃત્ય અને ભજનનો કાર્યક્રમ યોજાયો. મેળો માત્ર ખરીદી કે મનોરંજનનું સ્થળ નથી, પણ ગામના "
    "લોકોને એકબીજા સાથે જોડતો તહેવાર છે."
)

ENGLISH_PASSAGE = (
    "When the village school at Moti Borsad ran short of water every summer, its students decided to do something "
    "about it. Guided by their science teacher, they measured the roof of the school building and worked out how "
    "much rain fell on it during the monsoon. The answer surprised everyone: enough water to fill the school's "
    "storage tank several times over was simply running into the street.<br>"
    "With help from the panchayat, pipes were fitted to carry the rainwater from the roof into an old, unused well, "
    "which was cleaned and covered. Two years later the well no longer dries up in May, and the school garden stays "
    "green all year. The students now keep a logbook of rainfall and water levels, and pupils from nearby villages "
    "visit to learn how the system works."
)


def gujarati_comprehension():
    p = {"passageText": GUJARATI_PASSAGE}
    return [
        record(81, "રામપુરમાં મેળો ક્યારે ભરાય છે?", "કારતક સુદ પૂનમના દિવસે",
               ["દિવાળીના દિવસે", "ચૈત્ર મહિનામાં", "ઉત્તરાયણના દિવસે"], **p),
        record(82, "બાળકોને મેળામાં સૌથી વધુ આનંદ શાનો આવે છે?", "ચકડોળમાં બેસવાનો",
               ["ભજિયાં ખાવાનો", "ભજન સાંભળવાનો", "મંદિરમાં દર્શન કરવાનો"], **p),
        record(83, "આ વર્ષે ગ્રામ પંચાયતે મેળામાં કઈ નવી વ્યવસ્થા કરી હતી?",
               "પીવાના પાણીની પરબ અને ખોવાયેલાં બાળકો માટે મદદ કેન્દ્ર",
               ["વાહનો માટે પાર્કિંગ", "સૌને મફત ભોજન", "રાત્રિ બજાર"], **p),
        record(84, "ફકરા મુજબ વડીલો મેળામાં શું કરે છે?", "દર્શન કરીને જૂના મિત્રો સાથે વાતો કરે છે",
               ["ચકડોળમાં બેસે છે", "રમકડાંની દુકાનો ચલાવે છે", "લોકનૃત્ય કરે છે"], **p),
        record(85, "ફકરાનો મુખ્ય વિચાર કયો છે?", "મેળો ગામના લોકોને એકબીજા સાથે જોડતો તહેવાર છે",
               ["મેળો માત્ર ખરીદીનું સ્થળ છે", "મેળામાં ખૂબ ભીડ હોય છે", "મેળો શહેરમાં ભરાય છે"], **p),
    ]


def english_comprehension():
    # This section spells the passage key in lower case, as some papers do.
    p = {"passagetext": ENGLISH_PASSAGE}
    return [
        record(86, "What problem did the school face?", "It ran short of water every summer.",
               ["It was flooded every monsoon.", "It had no science teacher.", "Its garden was too large to water."],
               **p),
        record(87, "Where is the rainwater from the roof stored now?", "In an old well that was cleaned and covered",
               ["In a new plastic tank", "In the village pond", "In the storage tank on the roof"], **p),
        record(88, "In the passage, the word <b>logbook</b> means:", "a written record kept regularly",
               ["a book made of wood", "a school textbook", "a list of visitors"], **p),
        record(89, "What can be inferred from the passage?",
               "Simple measurements helped the students find a practical solution.",
               ["The panchayat refused to help the school.", "The well was dug two years ago.",
                "The nearby villages have no schools."], **p),
        record(90, "Which is the most suitable title for the passage?", "Catching the Rain at Moti Borsad",
               ["A Village That Stayed Dry", "The History of Wells", "Why Gardens Need Fertiliser"], **p),
    ]


def main():
    paper = maths_and_reasoning() + constitution() + current_affairs() + gujarati_comprehension() + \
        english_comprehension()
    assert [r["id"] for r in paper] == list(range(1, 91))
    text = json.dumps(paper, ensure_ascii=False, indent=2) + "\n"
    OUT.write_text(text, encoding="utf-8")
    counts = {letter: sum(r["correctAnswer"] == letter for r in paper) for letter in LETTERS}
    print(f"wrote {OUT.relative_to(DEMO.parent)}: {len(paper)} questions, answers {counts}")


if __name__ == "__main__":
    main()
