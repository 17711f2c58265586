\version "2.24.0"
% Game track 4, "歪" (music/track06.ogg): uneasy, chromatic.
% No key (around C), 4/4, crotchet = 76. Celesta and bassoon over tremolo strings, timpani pulse.
% Form: pulse alone (from silence) – X: a celesta figure over sliding clusters – X a semitone
% higher – Y: the bassoon wanders – X, X higher – the clusters sink and the pulse remains.

global = { \time 4/4 \tempo 4 = 76 \partial 4 r4 }

figure = { r4 b'4 c''4 f'4 | e'2 r4 bes'4 | a'4 gis'4 d'2 | r1 | }
clusters = { <e' f' b'>1 | <ees' e' bes'>1 | <d' ees' a'>1 | <des' d' aes'>1 | }
line = { c2 b, | bes, a, | aes, g, | fis,1 | }

celesta = {
  R1*2
  <>\mp \figure \transpose c cis \figure
  R1*8
  \figure \transpose c cis \figure
  r4 b'4\p c''4 f'4 | e'1 | r2.
}

bassoon = {
  R1*2
  R1*4 | <>\p \transpose c cis \line
  e4\mp f a gis | g2 cis | d4 ees g fis | f1 |
  ees4 d bes, b, | c2 fis, | g,4 aes, c b, | c1 |
  <>\p \line \transpose c cis \line
  c1\pp | R1 | r2.
}

strings = {
  R1*2
  <>\pp \clusters \transpose c cis \clusters
  <>\mp <f' ges' c''>1 | <e' f' b'>1 | <g' aes' d''>1 | <fis' g' cis''>1 |
  <ees' e' bes'>1 | <d' ees' a'>1 | <c' des' g'>1 | <c' des' g'>1 |
  <>\pp \clusters \transpose c cis \clusters
  <c' des' g'>1\ppp | R1 | r2.
}

pulse = {
  \repeat unfold 10 { c,4\p r8 c,8 r2 | }
  \repeat unfold 8 { c,4\mp r8 c,8 ges,4 r4 | }
  \repeat unfold 8 { c,4\p r8 c,8 r2 | }
  c,4\pp r8 c,8 r2 | c,4\ppp r2. | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "celesta" } { \global \celesta }
    \new Staff \with { midiInstrument = "bassoon" } { \clef bass \global \bassoon }
    \new Staff \with { midiInstrument = "tremolo strings" midiMaximumVolume = #0.6 } { \global \strings }
    \new Staff \with { midiInstrument = "timpani" midiMaximumVolume = #0.8 } { \clef bass \global \pulse }
  >>
  \midi { }
}
