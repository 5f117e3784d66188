<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs">
<context>
    <name>Messages</name>
    <message>
        <source>Chybny vyraz</source>
        <translation>Malformed expression</translation>
    </message>
    <message>
        <source>Chybne cislo</source>
        <translation>Malformed number</translation>
    </message>
    <message>
        <source>Chybný výraz</source>
        <translation>Malformed expression</translation>
    </message>
    <message>
        <source>Dělení nulou</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>Nepřípustný základ reálné mocniny</source>
        <translation>Invalid base of a real power</translation>
    </message>
    <message>
        <source>Nepřípustný argument logaritmu</source>
        <translation>Invalid argument of logarithm</translation>
    </message>
    <message>
        <source>Nedefinovaný tangens</source>
        <translation>Undefined tangent</translation>
    </message>
    <message>
        <source>Záporný argument odmocniny</source>
        <translation>Negative argument of square root</translation>
    </message>
    <message>
        <source>Nepřípustný argument arcsin</source>
        <translation>Invalid argument of arcsin</translation>
    </message>
    <message>
        <source>Nepřípustný argument arccos</source>
        <translation>Invalid argument of arccos</translation>
    </message>
    <message>
        <source>Nepřípustný argument faktoriálu</source>
        <translation>Invalid argument of factorial</translation>
    </message>
    <message>
        <source>Nepřípustný argument acosh</source>
        <translation>Invalid argument of acosh</translation>
    </message>
    <message>
        <source>Nepřípustný argument atanh</source>
        <translation>Invalid argument of atanh</translation>
    </message>
    <message>
        <source>Nepřípustný základ nebo argument logaritmu</source>
        <translation>Invalid base or argument of logarithm</translation>
    </message>
    <message>
        <source>Nepřípustný argument atan2</source>
        <translation>Invalid argument of atan2</translation>
    </message>
</context>
</TS>
