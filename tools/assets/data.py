"""The three data lists: toys of the shop, items, and the boys' profiles."""

# Nine toys in grid order. The second one is bought during the tutorial, so it costs less than the
# 196 starting coins; "descript" lines are written out (the shop does not wrap them).
TOYS = [
    ("足球", "圆滚滚的足球。\n在院子里踢来踢去，\n一下午都不会腻！", 50),
    ("电车玩具", "会呜呜叫的电车玩具。\n铺好轨道，\n出发去旅行吧！", 100),
    ("肥皂泡", "轻轻一吹，\n彩虹色的泡泡就飘起来了。", 150),
    ("蜡笔", "十二种颜色的蜡笔。\n把喜欢的东西\n都画下来吧。", 200),
    ("棒球套装", "手套和棒球。\n投接球练习\n也能锻炼身体哦。", 280),
    ("图画书", "有很多漂亮插图的书。\n睡前一起读吧。", 360),
    ("口琴", "小小的口琴。\n吹出的声音\n清亮又温柔。", 450),
    ("游戏机", "大家都想要的游戏机。\n每天只能玩一会儿哦。", 550),
    ("神秘礼物盒", "系着丝带的大盒子。\n里面装着弟弟\n一直想要的东西。", 700),
]

# The three items in the order of the game's item numbers: toy fever, hand fever, condition keep.
ITEMS = [
    ("玩具狂欢", "使用后30秒内，房间里每秒都会掉落玩具！"),
    ("摸头狂欢", "使用后马上开始摸头，10秒内随便摸，不消耗摸头次数！"),
    ("心情保持", "使用后300秒内，上课时弟弟的心情不会变差。外出不受影响。"),
]

# Profiles: "age" is shown after the star-sign caption. Values are short: the card is narrow.
PROFILES = [
    dict(birth="8月12日", age="狮子座", like="汉堡肉", dislike="青椒", pastime="踢足球"),
    dict(birth="1月20日", age="水瓶座", like="看书", dislike="打雷", pastime="弹钢琴"),
    dict(birth="5月5日", age="金牛座", like="草莓蛋糕", dislike="一个人待着", pastime="画画"),
]

DATA_LISTS = {
    "plist/toy.plist": [dict(name=n, descript=d, price=p) for n, d, p in TOYS],
    "plist/item.plist": [dict(name=n, descript=d) for n, d in ITEMS],
    "plist/vandrel.plist": PROFILES,
}
