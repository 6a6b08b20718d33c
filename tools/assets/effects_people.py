"""People: greetings and reactions in a man's and a woman's voice."""
from instruments import fit, mix, person, sox, speak

RECIPES = {}

# File name -> (line, female, pitch, speed): pitch and speed carry the mood of the line.
LINES = {
    "大家好(男)": ("大家好！", False, 42, 140),
    "大家好(女)": ("大家好！", True, 66, 145),
    "谢谢(男)": ("谢谢大家！", False, 40, 140),
    "谢谢(女)": ("谢谢！谢谢大家！", True, 64, 150),
    "欢迎光临(女)": ("欢迎光临！", True, 68, 145),
    "哇哦(女)": ("哇哦！", True, 80, 110),
    "好的(女)": ("好的！", True, 64, 150),
    "没问题(男)": ("没问题！", False, 44, 150),
    "加油(男)": ("加油！加油！", False, 52, 165),
    "厉害了(男)": ("厉害了！", False, 50, 145),
    "真的吗(女)": ("真的吗？", True, 70, 140),
    "什么(男)": ("什么？！", False, 58, 130),
    "哎呀(女)": ("哎呀！", True, 74, 135),
    "再见(男)": ("再见！", False, 40, 135),
    "拜拜(女)": ("拜拜！", True, 72, 150),
    "生日快乐(女)": ("祝你生日快乐！", True, 68, 140),
    "早上好(女)": ("早上好！", True, 66, 145),
    "对不起(男)": ("对不起。", False, 34, 125),
    "天哪(女)": ("天哪！", True, 78, 125),
    "不要啊(女)": ("不要啊！", True, 76, 135),
}


def line_recipe(text, female, pitch, speed):
    return lambda rng: person(text, female=female, pitch=pitch, speed=speed)


for name, args in LINES.items():
    RECIPES[name] = line_recipe(*args)


def laugh(rng):
    return fit(sox("tremolo 9 30", person("哈哈哈哈！", pitch=48, speed=190)))


def giggle(rng):
    return fit(sox("pitch 150", person("嘻嘻嘻！", female=True, pitch=82, speed=200)))


RECIPES["哈哈哈(男)"] = laugh
RECIPES["嘻嘻(女)"] = giggle
