<?xml version="1.0" encoding="UTF-8"?>
<!-- An order of the old format into the present one, for any market ($fields: the market's table of
     conditions). The old "qry" kept ranges as attributes of one element (<tlrmqt min="2" max="3"/>),
     the price unit in "unit", and the place as plain id lists (<metro>, <street>, <submoscow>,
     <area>) without captions. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/qry">
    <xsl:variable name="old" select="."/>
    <params prc-unit="{concat(@unit, substring('0', 1 div not(@unit)))}">
      <xsl:for-each select="$fields/field">
        <xsl:variable name="element" select="$old/*[local-name() = current()/@name]"/>
        <xsl:choose>
          <xsl:when test="@kind = 'int-range' or @kind = 'decimal-range' or @kind = 'price'">
            <xsl:element name="{@name}_min"><xsl:value-of select="normalize-space($element/@min)"/></xsl:element>
            <xsl:element name="{@name}_max"><xsl:value-of select="normalize-space($element/@max)"/></xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'item'">
            <xsl:element name="{@name}">
              <xsl:choose>
                <xsl:when test="string(number($element)) != 'NaN'"><xsl:value-of select="number($element)"/></xsl:when>
                <xsl:otherwise>0</xsl:otherwise>
              </xsl:choose>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'flag' or @kind = 'since' or @kind = 'null-meets'">
            <xsl:element name="{@name}">
              <xsl:if test="$element = '1' or $element = 'true'">1</xsl:if>
            </xsl:element>
          </xsl:when>
          <xsl:otherwise>
            <xsl:element name="{@name}"><xsl:value-of select="$element"/></xsl:element>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <xsl:if test="$fields/placement">
        <placement>
          <area><xsl:value-of select="normalize-space(area)"/></area>
          <metro value="{normalize-space(metro)}" caption="">
            <street value="{normalize-space(street)}" caption=""/>
          </metro>
          <submoscow value="{normalize-space(submoscow)}" caption=""/>
        </placement>
      </xsl:if>
    </params>
  </xsl:template>
</xsl:stylesheet>
